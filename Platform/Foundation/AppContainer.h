#pragma once
// The app's container: TOVIRA_HOME (default ~/.local/share/tovira) stands for the phone's
// home directory. Its Documents/ folder and the user-defaults file live in it, owner-only.

#include <optional>
#include <string>

namespace fnd {

class AppContainer {
public:
    // The container folder, created (0700) when missing.
    static std::string homePath();
    // homePath() + "/Documents", created (0700) when missing.
    static std::string documentsPath();
    // A name inside the documents folder ("tuchuan.sqlite" -> ".../Documents/tuchuan.sqlite").
    static std::string documentPath(const std::string& name);
    // The one file of the user defaults, beside Documents/.
    static std::string userDefaultsPath();

    // Narrows an existing container and its Documents folder, left wider by an earlier
    // version or by hand, to owner-only. The application does it at launch.
    static void tightenToOwnerOnly();

    // Tests and the simulator: use another container folder; nullopt returns to TOVIRA_HOME.
    // Call UserDefaults::resetStandard() afterwards so the defaults follow.
    static void useRoot(std::optional<std::string> path);
};

}  // namespace fnd
