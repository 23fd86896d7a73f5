// The app's process: starts the application with AppDelegate on the main run loop. Runs
// headless until SIGINT/SIGTERM or, with --seconds N, for N seconds, or with --first-frame
// until the first frame of the window has been drawn (how long a start takes); then prints
// the class name of the window's root screen.
//
//   tovira [--seconds N | --first-frame]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <thread>

#include "Classes/AppShell/AppDelegate.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Window.h"

namespace {

void usage() {
    std::fprintf(stderr, "usage: tovira [--seconds N | --first-frame]\n");
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    bool firstFrame = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--first-frame") == 0) {
            firstFrame = true;
        } else {
            usage();
            return 2;
        }
    }

    // Signals are taken by one thread of their own, which asks the loop to stop.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    fnd::RunLoop& loop = fnd::RunLoop::main();
    loop.adoptCurrentThread();
    std::thread([stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        fnd::RunLoop::main().post([] { fnd::RunLoop::main().stop(); });
    }).detach();

    auto& application = ui::Application::shared();
    auto delegate = AppDelegate::create();
    application.setDelegate(delegate);
    application.launch();
    if (seconds > 0) loop.after(seconds, [&loop] { loop.stop(); });
    if (firstFrame) {
        // The first turn of the loop after the launch draws the first frame, as on the phone.
        loop.post([&delegate, &loop] {
            if (delegate->window) ui::Renderer::renderFrame(delegate->window);
            loop.stop();
        });
    }
    loop.run();

    auto root = delegate->window ? delegate->window->rootViewController() : nullptr;
    std::printf("%s\n", root ? root->className().c_str() : "(no root screen)");
    std::fflush(stdout);
    application.terminate();
    std::_Exit(0);
}
