#pragma once
// Where the device keeps the app's data: TOVIRA_HOME, else ~/.local/share/tovira.

#include <cstdlib>
#include <string>

namespace dev {

inline std::string containerFolder() {
    if (const char* home = std::getenv("TOVIRA_HOME"); home && *home) return home;
    const char* user = std::getenv("HOME");
    return std::string(user ? user : ".") + "/.local/share/tovira";
}

}  // namespace dev
