#pragma once
// One item of the photo library: a picture or a video file in an album folder.

#include <string>

namespace dev {

struct PhotoAsset {
    enum class Kind { Photo, Video };
    std::string path;
    Kind kind = Kind::Photo;

    bool isPhoto() const { return kind == Kind::Photo; }
    bool operator==(const PhotoAsset&) const = default;
};

}  // namespace dev
