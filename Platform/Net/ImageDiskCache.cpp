/*
 * Stores downloaded image bytes as one file per address in a folder, naming each file by a hash of
 * the address. Every operation goes through pathFor, which makes sure the folder exists first.
 */
#include "Platform/Net/ImageDiskCache.h"

#include <cstdint>
#include <cstdio>

#include "Platform/Foundation/FileManager.h"

namespace net {

namespace {

// File name from the address: FNV-1a, 64 bits, in hex.
std::string fileNameFor(const std::string& url) {
    // FNV-1a's 64-bit offset basis and prime: each byte is XORed in, then multiplied.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : url) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits plus the terminating zero.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace

std::string ImageDiskCache::pathFor(const std::string& url) const {
    std::string folder = folder_();
    // Created on each call with owner-only access, so reads and writes still work if the folder
    // was removed.
    fnd::FileManager::createDirectory(folder, 0700);
    return fnd::FileManager::joinPath(folder, fileNameFor(url));
}

std::optional<std::string> ImageDiskCache::read(const std::string& url) const {
    return fnd::FileManager::readFile(pathFor(url));
}

void ImageDiskCache::write(const std::string& url, const std::string& bytes) const {
    // Written atomically with owner-only permissions, so read() does not see a half-written file.
    fnd::FileManager::writeFileAtomically(pathFor(url), bytes, 0600);
}

void ImageDiskCache::remove(const std::string& url) const {
    fnd::FileManager::removeItem(pathFor(url));
}

}  // namespace net
