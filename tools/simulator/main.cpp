// The app in a desktop window (SDL2), or, with --tour, a scripted walk through the screens
// that writes screenshots; --headless runs the tour without a window (no display needed).
//
//   tovira_simulator [--tour FILE [--screenshots DIR] [--headless] [--find-seconds N]]
//
// The tour prints "SCREENSHOTS <folder>" first, then one line per step; it exits with 1 when
// a step fails. Settings (server, broker) come from the environment (README, "Settings");
// TOVIRA_CONTACTS_FILE names the vCard file that stands for the phone's address book.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>

#include "Classes/AppShell/AppDelegate.h"
#include "Platform/Device/AddressBook.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/Device/AudioInput.h"
#include "Platform/Device/AudioOutput.h"
#include "Platform/UI/Renderer.h"
#include "tools/simulator/DemoChat.h"
#include "tools/simulator/SdlAudioInput.h"
#include "tools/simulator/SdlAudioOutput.h"
#include "tools/simulator/Simulator.h"
#include "tools/simulator/SimulatorWindow.h"
#include "tools/simulator/TourScript.h"

namespace {

// The status bar's clock: the local time now, as the phone shows it ("9:41", "14:05").
std::string localClock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", local.tm_hour, local.tm_min);
    return text;
}

int usage() {
    std::fprintf(stderr, "usage: tovira_simulator [--tour FILE [--screenshots DIR] [--headless] [--find-seconds N]]\n");
    return 2;
}

std::string temporaryFolder() {
    char folder[] = "/tmp/tovira-tour-XXXXXX";
    return ::mkdtemp(folder) ? folder : "";
}

}  // namespace

int main(int argc, char** argv) {
    std::string tourPath, screenshots;
    bool headless = false;
    double findSeconds = TourRunner::kFindSeconds;  // how long a step looks for its text
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tour") == 0 && i + 1 < argc) tourPath = argv[++i];
        else if (std::strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc) screenshots = argv[++i];
        else if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        else if (std::strcmp(argv[i], "--find-seconds") == 0 && i + 1 < argc) findSeconds = std::atof(argv[++i]);
        else return usage();
    }
    if (headless && tourPath.empty()) return usage();

    std::vector<TourStep> steps;
    if (!tourPath.empty()) {
        try {
            steps = TourScript::load(tourPath);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "tovira_simulator: %s\n", error.what());
            return 2;
        }
        if (screenshots.empty()) screenshots = temporaryFolder();
        std::error_code ignored;
        std::filesystem::create_directories(screenshots, ignored);
        std::cout << "SCREENSHOTS " << std::filesystem::absolute(screenshots).string() << std::endl;
    }

    // Signals are taken by a thread of their own, which asks the simulator to stop.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ui::Renderer::setStatusBarClock(localClock);

    fnd::RunLoop& loop = fnd::RunLoop::main();
    loop.adoptCurrentThread();

    std::unique_ptr<SimulatorWindow> window;
    if (!headless) {
        try {
            window = std::make_unique<SimulatorWindow>();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "tovira_simulator: %s\n", error.what());
            return 1;
        }
    }
    // Voice messages are heard through the machine's loudspeaker and recorded from its
    // microphone when it has them.
    if (window) {
        dev::AudioOutput::install(SdlAudioOutput::open());
        dev::AudioInput::install(SdlAudioInput::open());
    }
    Simulator simulator(window.get(), std::cout);
    simulator.setDemoChat(DemoChat::fromEnvironment());
    std::thread([stopSignals, &simulator] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        fnd::RunLoop::main().post([&simulator] { simulator.quit(); });
    }).detach();

    if (const char* contacts = std::getenv("TOVIRA_CONTACTS_FILE"); contacts && *contacts)
        dev::AddressBook::setContactsFile(contacts);

    auto& application = ui::Application::shared();
    application.setDelegate(AppDelegate::create());
    application.launch();
    if (!tourPath.empty())
        simulator.setTour(std::make_unique<TourRunner>(std::move(steps), screenshots, simulator.tourActions(), std::cout,
                                                       findSeconds));

    int status = simulator.run();
    application.terminate();
    dev::AudioOutput::install(nullptr);
    dev::AudioInput::install(nullptr);
    window.reset();
    std::fflush(stdout);
    std::_Exit(status);
}
