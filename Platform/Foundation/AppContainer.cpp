/*
 * Resolves the container folder and derives the Documents folder and the defaults file from it.
 * The root is chosen in order: the useRoot override, then TOVIRA_HOME, then
 * $HOME/.local/share/tovira, using /tmp in place of an unset or empty HOME. The override sits
 * behind a mutex, and the environment is read again on every call.
 */
#include "Platform/Foundation/AppContainer.h"

#include <cstdlib>
#include <mutex>

#include "Platform/Foundation/FileManager.h"

namespace fnd {
namespace {

std::mutex& rootMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& rootOverride() {
    static std::optional<std::string> root;
    return root;
}

std::string configuredRoot() {
    {
        std::lock_guard lock(rootMutex());
        // The override is copied while locked, and the lock is released before the environment is
        // read.
        if (rootOverride()) return *rootOverride();
    }
    if (const char* home = std::getenv("TOVIRA_HOME"); home && *home) return home;
    const char* userHome = std::getenv("HOME");
    return std::string(userHome && *userHome ? userHome : "/tmp") + "/.local/share/tovira";
}

}  // namespace

std::string AppContainer::homePath() {
    std::string root = configuredRoot();
    // Runs on every call, so a folder removed while the app runs is created again.
    FileManager::createDirectory(root, 0700);
    return root;
}

std::string AppContainer::documentsPath() {
    std::string documents = FileManager::joinPath(homePath(), "Documents");
    FileManager::createDirectory(documents, 0700);
    return documents;
}

std::string AppContainer::documentPath(const std::string& name) {
    return FileManager::joinPath(documentsPath(), name);
}

std::string AppContainer::userDefaultsPath() {
    // Only the folder is ensured. The file itself is not created here.
    return FileManager::joinPath(homePath(), "UserDefaults.json");
}

void AppContainer::tightenToOwnerOnly() {
    FileManager::tightenDirectory(homePath(), 0700);
    FileManager::tightenDirectory(documentsPath(), 0700);
}

void AppContainer::useRoot(std::optional<std::string> path) {
    std::lock_guard lock(rootMutex());
    rootOverride() = std::move(path);
}

}  // namespace fnd
