// The stand-in API server on its own, for the demo:
//   stand_in_server --replies <folder of <endpoint>.json> [--files <folder>] [--port <n>]
// Prints "port <n>" once it listens, then serves until SIGINT or SIGTERM.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "Tests/Support/Server/ApiServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string replies, files;
    int port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--replies") {
            replies = argv[i + 1];
        } else if (option == "--files") {
            files = argv[i + 1];
        } else if (option == "--port") {
            port = std::atoi(argv[i + 1]);
        } else {
            std::cerr << "unknown option " << option << "\n";
            return 2;
        }
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    support::ApiServer server(files, port);
    int loaded = replies.empty() ? 0 : server.loadReplies(replies);
    std::cout << "port " << server.port() << std::endl;
    std::cerr << "stand-in API server on " << server.rootUrl() << " with " << loaded << " replies\n";
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
