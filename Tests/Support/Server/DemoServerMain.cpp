// The demo API server: the stand-in server with the demo's replies and pictures, keeping what
// the app sends for the run (DemoState).
//   tovira_demo_server [port] [demo folder]
// Port 0 (the default) takes a free port. The demo folder (default Resources/Demo of the
// source tree) holds "replies/" and the pictures the replies name. Prints "PORT <n>" once it
// listens, logs each request to stderr, and serves until SIGINT or SIGTERM.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Tests/Support/Server/ApiServer.h"
#include "Tests/Support/Server/DemoChatPartner.h"
#include "Tests/Support/Server/DemoReplies.h"
#include "Tests/Support/Server/DemoRequestLog.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 || (argc > 1 && std::string(argv[1]).find_first_not_of("0123456789") != std::string::npos)) {
        std::cerr << "usage: tovira_demo_server [port] [demo folder]\n";
        return 2;
    }
    int port = argc > 1 ? std::atoi(argv[1]) : 0;
    std::filesystem::path demoFolder = argc > 2 ? argv[2] : TOVIRA_SOURCE_DIR "/Resources/Demo";
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    try {
        support::ApiServer server(demoFolder, port);
        // What the app sends during the run shows in later replies; a new run starts from the files.
        int loaded = support::DemoReplies::install(server, demoFolder / "replies", support::DemoReplies::localToday(),
                                                   /*keepWrites=*/true);
        // Chats go both ways when tools/run names a broker: sent messages reach the partners,
        // who answer.
        std::shared_ptr<support::DemoChatPartner> partners = support::DemoChatPartner::fromEnvironment(demoFolder / "replies");
        auto logMutex = std::make_shared<std::mutex>();
        server.setRequestObserver([logMutex, partners](const support::RecordedRequest& request) {
            {
                std::lock_guard lock(*logMutex);
                std::cerr << support::demoLogLine(request) << std::endl;
            }
            if (partners && request.endpoint == "sendMessage") partners->relay(request);
        });
        std::cout << "PORT " << server.port() << std::endl;
        std::cerr << "demo API server on " << server.rootUrl() << " with " << loaded << " replies from "
                  << demoFolder.string() << std::endl;
        while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.stop();
        partners.reset();
    } catch (const std::exception& error) {
        std::cerr << "tovira_demo_server: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
