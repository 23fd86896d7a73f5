#pragma once
// The app's documents and caches folders, and sub-folders made on demand.

#include <string>

namespace NSString_File {

std::string documentFolder();
std::string cachesFolder();
// "<folder>/<name>", created with any missing parents unless a folder is already there.
std::string createSubFolder(const std::string& folder, const std::string& name);

}  // namespace NSString_File
