#pragma once
// What the chat's cells share: the grey behind the bubbles, the fonts, the stretchable bubble
// pictures, the size a message text takes, and the avatars loaded from the image host.

#include <memory>
#include <string>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/ImageView.h"

class ChatBubbleStyle {
public:
    static gfx::Color background() { return gfx::Color::rgb255(235, 235, 235); }
    static gfx::Font textFont() { return gfx::Font::system(15); }
    static gfx::Font nameFont() { return gfx::Font::system(13); }

    // "chatfrom_bg_normal" or "chatto_bg_normal", stretchable with the bubble's caps: top 0.7
    // and bottom 0.3 of its height, left and right 0.4 of its width (top and bottom meet, so
    // each gives up half a point to the one row that stretches).
    static gfx::Image bubble(const std::string& name);

    // The bounding size of a message text in the 15-point font, wrapped at the screen width
    // less 130 points, rounded up to whole points (so bubbles and rows sit on whole points).
    static gfx::Size textSize(const std::string& text);

    // The avatar at the address (the image host joined with the path), the placeholder
    // until it has loaded and when it cannot be.
    static void showAvatar(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                           const std::string& placeholder);
};
