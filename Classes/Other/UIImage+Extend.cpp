#include "Classes/Other/UIImage+Extend.h"

#include <cmath>

#include "Platform/UI/Screen.h"

namespace UIImage_Extend {

gfx::Image launchImage()
{
    return gfx::Image::named(ui::Screen::size().height == 568 ? "LaunchImage-700-568h" : "LaunchImage-700");
}

gfx::Image deviceImageNamed(const std::string& name)
{
    double height = ui::Screen::size().height;
    const char* suffix = height == 568                   ? "_ip5"
                         : height == 667                 ? "_ip6"
                         : height == 736 || height == 414 ? "_ip6p"
                                                          : nullptr;
    if (suffix) {
        if (auto image = gfx::Image::named(name + suffix)) return image;
    }
    return gfx::Image::named(name);
}

gfx::Image resizeWithImageName(const std::string& name, double leftCap, double topCap)
{
    auto image = gfx::Image::named(name);
    if (!image) return image;
    auto size = image.size();
    return image.stretchable(static_cast<int>(std::trunc(size.width * leftCap)),
                             static_cast<int>(std::trunc(size.height * topCap)));
}

}  // namespace UIImage_Extend
