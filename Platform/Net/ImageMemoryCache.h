#pragma once
// Decoded images by address, the least recently used dropped first once their pixels pass
// the limit. Main loop only.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "Platform/Graphics/Image.h"

namespace net {

class ImageMemoryCache {
public:
    explicit ImageMemoryCache(size_t byteLimit = 64u << 20) : byteLimit_(byteLimit) {}

    gfx::Image find(const std::string& url);  // null when absent
    void insert(const std::string& url, const gfx::Image& image);
    void remove(const std::string& url);
    void clear();

private:
    struct Entry {
        std::string url;
        gfx::Image image;
        size_t bytes;
    };
    void trim();

    size_t byteLimit_;
    size_t bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace net
