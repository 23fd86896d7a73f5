/*
 * Starts a program directly with posix_spawnp, without a shell. It gets the test's environment
 * plus the given overrides, and its stdout and stderr go to files that are created or truncated.
 * The child's pid is the only state: the constructor sets it, or sets -1 when the spawn fails.
 * wait() polls every 20 ms until a deadline, returns the exit code, and resets the pid, so the
 * destructor afterwards does nothing. When the process is still running, the destructor sends
 * SIGTERM, waits up to five seconds, and then sends SIGKILL.
 */
#include "Tests/Simulator/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& stdoutFile, const std::filesystem::path& stderrFile,
                           int keepOpenFd) {
    // The parent's environment comes first, so overrides replace entries of the same name. Entries
    // without '=' are skipped, and the map orders the result by name.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        auto equals = text.find('=');
        if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : environment) merged[name] = value;
    std::vector<std::string> envText;
    for (const auto& [name, value] : merged) envText.push_back(name + "=" + value);
    // envp and argv point into envText and args, so both must outlive the spawn call. The copies
    // give data() non-const buffers.
    std::vector<char*> envp, argv;
    for (auto& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    for (auto& argument : args) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output files are opened in the child with mode 0600 and emptied first.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    (void)keepOpenFd;  // inherited as it is (pipes are not closed on exec)
    // argv[0] is searched for on PATH. If the spawn fails, pid_ stays -1, so started() is false
    // and wait() returns -1.
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

int ChildProcess::wait(double seconds) {
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // Returns the exit code, or 128 plus the signal number for a process killed by a
            // signal; for example, SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // Past the deadline the child is killed and reaped with a blocking wait, and the call
        // returns -1.
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Polls every 10 ms after SIGTERM. If the child outlives five seconds, SIGKILL and a blocking
    // wait follow.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
