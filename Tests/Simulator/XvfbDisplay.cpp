/*
 * Starts a private Xvfb server with no TCP listener, reads the display number it picks through a
 * pipe, and puts ":N" in $DISPLAY. The destructor stops the server and restores the earlier
 * $DISPLAY, or unsets it if there was none. If the pipe fails or no number arrives, name_ stays
 * empty and ready() is false.
 */
#include "Tests/Simulator/XvfbDisplay.h"

#include <cstdlib>
#include <poll.h>
#include <unistd.h>

XvfbDisplay::XvfbDisplay(const std::filesystem::path& folder) {
    if (const char* display = std::getenv("DISPLAY")) previous_ = display;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    // Xvfb picks a free display number and writes it to the descriptor it is given.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"},
        std::map<std::string, std::string>{}, folder / "xvfb.out", folder / "xvfb.log", pipeFds[1]);
    ::close(pipeFds[1]);
    std::string number;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    // Each byte may take up to ten seconds to arrive. Reading stops at a newline, at end of file,
    // on a read error or on a timeout.
    while (::poll(&waiting, 1, 10000) > 0) {
        char c = 0;
        if (::read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(pipeFds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    ::setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    server_.reset();
    if (previous_) ::setenv("DISPLAY", previous_->c_str(), 1);
    else ::unsetenv("DISPLAY");
}
