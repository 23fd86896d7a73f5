#pragma once
// A program the test starts (no shell), its output in files, stopped by the destructor.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

class ChildProcess {
public:
    // `environment` is added to the test's own. Stdout and stderr go to the files.
    ChildProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                 const std::filesystem::path& stdoutFile, const std::filesystem::path& stderrFile,
                 int keepOpenFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Waits up to `seconds` for the exit; answers the exit status, or -1 (then it is killed).
    int wait(double seconds);

private:
    pid_t pid_ = -1;
};
