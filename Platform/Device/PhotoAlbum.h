#pragma once
// One album of the photo library: a folder of pictures (and videos) under the pictures folder.

#include <string>
#include <vector>

#include "Platform/Device/PhotoAsset.h"
#include "Platform/Graphics/Image.h"

namespace dev {

struct PhotoAlbum {
    std::string name;    // the folder's name
    std::string folder;  // its path
    std::vector<PhotoAsset> assets;  // oldest first, as the library lists them
    gfx::Image poster;   // thumbnail of the newest photo; null without photos or before loading

    size_t photoCount() const {
        size_t n = 0;
        for (const auto& a : assets) n += a.isPhoto();
        return n;
    }
};

}  // namespace dev
