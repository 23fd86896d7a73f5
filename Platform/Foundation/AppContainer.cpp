#include "Platform/Foundation/AppContainer.h"

#include <cstdlib>
#include <mutex>
#include <set>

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
        if (rootOverride()) return *rootOverride();
    }
    if (const char* home = std::getenv("TOVIRA_HOME"); home && *home) return home;
    const char* userHome = std::getenv("HOME");
    return std::string(userHome && *userHome ? userHome : "/tmp") + "/.local/share/tovira";
}

// Creates the folder owner-only, or narrows one left wider by an earlier version or by hand,
// once per folder in this process.
void makeOwnerOnlyFolder(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> checked;
    FileManager::createDirectory(path, 0700);
    std::lock_guard lock(mutex);
    if (checked.insert(path).second) FileManager::tightenDirectory(path, 0700);
}

}  // namespace

std::string AppContainer::homePath() {
    std::string root = configuredRoot();
    makeOwnerOnlyFolder(root);
    return root;
}

std::string AppContainer::documentsPath() {
    std::string documents = FileManager::joinPath(homePath(), "Documents");
    makeOwnerOnlyFolder(documents);
    return documents;
}

std::string AppContainer::documentPath(const std::string& name) {
    return FileManager::joinPath(documentsPath(), name);
}

std::string AppContainer::userDefaultsPath() {
    return FileManager::joinPath(homePath(), "UserDefaults.json");
}

void AppContainer::useRoot(std::optional<std::string> path) {
    std::lock_guard lock(rootMutex());
    rootOverride() = std::move(path);
}

}  // namespace fnd
