#include "Classes/Other/NSString+File.h"

#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/FileManager.h"

namespace NSString_File {

std::string documentFolder()
{
    return fnd::AppContainer::documentsPath();
}

std::string cachesFolder()
{
    // As on the phone: Library/Caches in the app's container, owner-only like the rest.
    auto path = fnd::AppContainer::homePath() + "/Library/Caches";
    fnd::FileManager::createDirectory(path, 0700);
    return path;
}

std::string createSubFolder(const std::string& folder, const std::string& name)
{
    std::string path = folder + "/" + name;
    bool isDirectory = false;
    if (!fnd::FileManager::fileExists(path, &isDirectory) || !isDirectory) fnd::FileManager::createDirectory(path, 0700);
    return path;
}

}  // namespace NSString_File
