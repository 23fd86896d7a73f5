#include "Classes/Message/ChatBubbleStyle.h"

#include <cmath>

#include "Classes/Other/NSString+Help.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Screen.h"

gfx::Image ChatBubbleStyle::bubble(const std::string& name) {
    gfx::Image image = gfx::Image::named(name);
    if (!image) return image;
    const gfx::Size size = image.size();
    // The caps meet: half a point comes off each so one point of the middle stretches.
    return image.resizable({size.height * 0.7 - 0.5, size.width * 0.4, size.height * 0.3 - 0.5, size.width * 0.4});
}

gfx::Size ChatBubbleStyle::textSize(const std::string& text) {
    gfx::Size size = NSString_Help::sizeWithFont(text, textFont(), {ui::Screen::size().width - 130, 10000});
    return {std::ceil(size.width), std::ceil(size.height)};
}

void ChatBubbleStyle::showAvatar(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                                 const std::string& placeholder) {
    net::ImageLoader::shared().setImage(view.get(), address, gfx::Image::named(placeholder),
                                        [weak = std::weak_ptr(view)](const gfx::Image& image) {
                                            if (auto shown = weak.lock()) shown->setImage(image);
                                        });
}
