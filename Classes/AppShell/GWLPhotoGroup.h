#pragma once
// One album of the photo picker: its name, poster and photos (videos left out) in the
// library's order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppShell/GWLPhotoALAssets.h"
#include "Platform/Graphics/Image.h"

struct GWLPhotoGroup {
    std::string groupName;
    gfx::Image groupIcon;
    std::vector<std::shared_ptr<GWLPhotoALAssets>> photoALAssets;
};

using GWLPhotoBlock = std::function<void(const std::vector<gfx::Image>& images)>;
