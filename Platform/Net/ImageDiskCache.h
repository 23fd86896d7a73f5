#pragma once
// Downloaded image files by address, one file per address in a folder readable by the owner
// only (0700, files 0600). The folder is asked for on every use, so a cache that follows the
// app container follows it when tests switch containers.

#include <functional>
#include <optional>
#include <string>

namespace net {

class ImageDiskCache {
public:
    explicit ImageDiskCache(std::function<std::string()> folder) : folder_(std::move(folder)) {}

    std::optional<std::string> read(const std::string& url) const;
    void write(const std::string& url, const std::string& bytes) const;
    void remove(const std::string& url) const;

    // The file that holds the address's bytes (the folder is created when missing).
    std::string pathFor(const std::string& url) const;

private:
    std::function<std::string()> folder_;
};

}  // namespace net
