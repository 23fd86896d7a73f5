#include "Classes/Message/ChatBubbleStyle.h"

#include "Classes/Other/NSString+Help.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Screen.h"

gfx::Image ChatBubbleStyle::bubble(const std::string& name) {
    gfx::Image image = gfx::Image::named(name);
    if (!image) return image;
    const gfx::Size size = image.size();
    return image.resizable({size.height * 0.7, size.width * 0.4, size.height * 0.3, size.width * 0.4});
}

gfx::Size ChatBubbleStyle::textSize(const std::string& text) {
    return NSString_Help::sizeWithFont(text, textFont(), {ui::Screen::size().width - 130, 10000});
}

void ChatBubbleStyle::showAvatar(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                                 const std::string& placeholder) {
    net::ImageLoader::shared().setImage(view.get(), address, gfx::Image::named(placeholder),
                                        [weak = std::weak_ptr(view)](const gfx::Image& image) {
                                            if (auto shown = weak.lock()) shown->setImage(image);
                                        });
}
