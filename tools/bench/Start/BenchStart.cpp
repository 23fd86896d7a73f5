// Start to first frame, as whole processes: `tovira --first-frame` (the app launched, its
// first screen laid out and drawn once) beside a hello-world C++ process, signed out (the
// start screen) and signed in (the tab bar on the class home tab, the demo teacher's data).
// The server and broker addresses are a closed local port: the first frame comes before any
// reply could.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/Common.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tools/bench/Support/Comparison.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The folder the benchmark executables were built in (next to this one's folder).
fs::path buildFolder() { return fs::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path(); }

// Runs the program to its end with the given extra environment; answers the seconds it took.
double runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> args, env;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    double seconds = bench::seconds([&] {
        if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0)
            throw std::runtime_error("cannot start " + argv[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
    });
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

std::string temporaryFolder() {
    auto folder = fs::temp_directory_path() / ("tovira-bench-start-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    return folder.string();
}

// A container signed in as the demo teacher, with the demo's class chosen.
void signIn(const std::string& home) {
    fnd::AppContainer::useRoot(home);
    fnd::UserDefaults::resetStandard();
    std::ifstream file(std::string(TOVIRA_SOURCE_DIR) + "/Resources/Demo/replies/teacherLogin.json");
    std::stringstream text;
    text << file.rdbuf();
    Common::saveUserData(nlohmann::json::parse(text.str()));
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setBool(true, "is_Login");
    defaults.setInteger(1, "TCClassesID");
    defaults.setString("小一班", "TCClassesName");
    defaults.synchronize();
    fnd::UserDefaults::resetStandard();
    fnd::AppContainer::useRoot(std::nullopt);
}

}  // namespace

int main(int argc, char** argv) {
    // `bench_start --signed-in-home FOLDER` only prepares a signed-in container there, for
    // profiling a start by hand (TOVIRA_HOME=FOLDER tovira --first-frame).
    if (argc == 3 && std::string(argv[1]) == "--signed-in-home") {
        fs::create_directories(argv[2]);
        signIn(argv[2]);
        return 0;
    }
    const fs::path build = buildFolder();
    const std::string app = (build / "App/tovira").string();
    const std::string hello = (build / "tools/bench/Start/start_hello").string();
    const std::string folder = temporaryFolder();
    const std::vector<std::string> offline = {"TOVIRA_API_HOST=http://127.0.0.1:9", "TOVIRA_BROKER_HOST=127.0.0.1",
                                              "TOVIRA_BROKER_PORT=9", "TOVIRA_BROKER_TLS=0"};

    for (bool signedIn : {false, true}) {
        const std::string home = folder + (signedIn ? "/signed-in" : "/signed-out");
        fs::create_directories(home);
        if (signedIn) signIn(home);
        std::vector<std::string> environment = offline;
        environment.push_back("TOVIRA_HOME=" + home);

        bench::Comparison start;
        start.work = std::string("start to first frame, ") + (signedIn ? "signed in" : "signed out") + ", whole process";
        start.baselineName = "a hello-world C++ process";
        start.goal = 4;
        start.rounds = 21;
        start.roundSeconds = 0.3;
        start.project = [&] { return runProcess({app, "--first-frame"}, environment); };
        start.baseline = [&] { return runProcess({hello}, {}); };
        bench::run(start);
    }
    fs::remove_all(folder);
    return 0;
}
