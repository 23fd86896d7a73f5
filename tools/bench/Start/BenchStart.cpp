// Start to first frame, as whole processes: `tovira --first-frame` (the app launched, its
// first screen laid out and drawn once), signed out (the start screen) and signed in (the tab
// bar on the class home tab, the demo teacher's data), beside
//   - the floor a native app on this stack cannot go under: `start_floor`, a small program
//     that draws the same first frame directly with Cairo and Pango (the same pictures, texts
//     and fonts; recorded from the app's own frame before the timing) and ends (goal);
//   - a hello-world C++ process, for information.
// The server and broker addresses are a closed local port: the first frame comes before any
// reply could.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <cairo.h>
#include <nlohmann/json.hpp>

#include "Classes/AppShell/Common.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tools/bench/Start/FirstFrameRecorder.h"
#include "tools/bench/Start/FrameScript.h"
#include "tools/bench/Support/Comparison.h"
#include "tools/bench/Support/Pixels.h"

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

// Pixels that differ between two PNG files of the same size, and the pixels of one; (-1, 0)
// when they cannot be compared.
std::pair<long, long> differingPngPixels(const fs::path& a, const fs::path& b) {
    cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
    const long differing = bench::differingPixels(first, second);
    const long pixels =
        differing < 0 ? 0 : long(cairo_image_surface_get_width(first)) * cairo_image_surface_get_height(first);
    cairo_surface_destroy(first);
    cairo_surface_destroy(second);
    return {differing, pixels};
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
    // `bench_start --record-first-frame FOLDER`: the app's first frame (container $TOVIRA_HOME)
    // as the floor draws it.
    if (argc == 3 && std::string(argv[1]) == "--record-first-frame") return recordFirstFrame(argv[2]);
    const fs::path build = buildFolder();
    const std::string app = (build / "App/tovira").string();
    const std::string hello = (build / "tools/bench/Start/start_hello").string();
    const std::string floor = (build / "tools/bench/Start/start_floor").string();
    const std::string folder = temporaryFolder();
    const std::vector<std::string> offline = {"TOVIRA_API_HOST=http://127.0.0.1:9", "TOVIRA_BROKER_HOST=127.0.0.1",
                                              "TOVIRA_BROKER_PORT=9", "TOVIRA_BROKER_TLS=0"};

    for (bool signedIn : {false, true}) {
        const std::string work = std::string("start to first frame, ") + (signedIn ? "signed in" : "signed out") +
                                 ", whole process";
        if (!bench::wanted(work)) continue;
        const std::string home = folder + (signedIn ? "/signed-in" : "/signed-out");
        fs::create_directories(home);
        if (signedIn) signIn(home);
        std::vector<std::string> environment = offline;
        environment.push_back("TOVIRA_HOME=" + home);

        // The frame the floor draws: the app's own, recorded once in a process of its own.
        const std::string frame = home + "-frame";
        fs::create_directories(frame);
        runProcess({fs::canonical("/proc/self/exe").string(), "--record-first-frame", frame}, environment);
        runProcess({floor, frame, "--png", frame + "/floor.png"}, {});
        auto [differing, pixels] =
            differingPngPixels(fs::path(frame) / frame_script::kAppFrameFile, frame + "/floor.png");
        std::printf("%s: the floor's frame differs from the app's in %ld of %ld pixels\n", work.c_str(), differing,
                    pixels);

        bench::Comparison start;
        start.work = work;
        start.baselineName = "the same first frame drawn with Cairo/Pango directly, whole process";
        start.goal = 1.3;
        start.rounds = 21;
        start.roundSeconds = 0.3;
        start.project = [&] { return runProcess({app, "--first-frame"}, environment); };
        start.baseline = [&] { return runProcess({floor, frame}, {}); };
        bench::run(start);

        bench::Comparison bare = start;
        bare.baselineName = "a hello-world C++ process";
        bare.goal = 0;  // information: what any process costs
        bare.baseline = [&] { return runProcess({hello}, {}); };
        bench::run(bare);
    }
    fs::remove_all(folder);
    return 0;
}
