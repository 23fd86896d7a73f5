#pragma once
// What the chat's cells share: the grey behind the bubbles, the fonts, the stretchable bubble
// pictures, the size a message text takes, and the avatars loaded from the image host.

#include <cstddef>
#include <memory>
#include <string>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class ChatBubbleStyle {
public:
    static gfx::Color background() { return gfx::Color::rgb255(235, 235, 235); }
    static gfx::Font textFont() { return gfx::Font::system(15); }
    static gfx::Font nameFont() { return gfx::Font::system(13); }

    // "chatfrom_bg_normal" or "chatto_bg_normal", stretchable with the bubble's caps: top 0.7
    // and bottom 0.3 of its height, left and right 0.4 of its width (top and bottom meet, so
    // each gives up half a point to the one row that stretches).
    static gfx::Image bubble(const std::string& name);

    // The width a bubble's text wraps at: the screen's less 130 points.
    static double textWidth();
    // The bounding size of a message text in the 15-point font, wrapped at textWidth(),
    // rounded up to whole points (so bubbles and rows sit on whole points).
    static gfx::Size textSize(const std::string& text);

    // The tallest text a bubble shows: a long screenful, as high as a row's text may be.
    static constexpr double kLongestText = 1000;
    // The most bytes a bubble's text is cut from, before any layout; the lines a long
    // screenful holds never take more.
    static constexpr size_t kMostBytesShown = 8192;
    // What a bubble shows of a message text: the whole text when it is no taller than
    // kLongestText, else its first lines up to that height, ending in "…". The stored
    // message stays whole; only what is measured and drawn is bounded.
    static std::string shownText(const std::string& text);

    // A cell of the class waiting for reuse under its identifier, else Cell::create().
    template <class Cell>
    static std::shared_ptr<Cell> reusedOrNew(ui::TableView& table) {
        if (auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier)))
            return cell;
        return Cell::create();
    }
    // A chat cell: the grey behind it (clear for `clear`), no selection look.
    static void prepareCell(ui::TableViewCell& cell, bool clear = false);
    // The views the cells are made of: a 40-point avatar with rounded corners, a bubble
    // button on the named picture, the message text's label, the red warning button and the
    // grey length label of a voice message.
    static std::shared_ptr<ui::ImageView> avatarView();
    static std::shared_ptr<ui::Button> bubbleButton(const std::string& name);
    static std::shared_ptr<ui::Label> messageLabel();
    static std::shared_ptr<ui::Button> warningButton();
    static std::shared_ptr<ui::Label> lengthLabel();

    // The avatar at the address (the image host joined with the path), the placeholder
    // until it has loaded and when it cannot be.
    static void showAvatar(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                           const std::string& placeholder);
};
