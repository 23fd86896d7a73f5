/*
 * Shared look and measuring helpers for the chat cells. bubble turns a named picture into a
 * stretchable one, and bubbleButton puts it on both button states. textSize and shownText measure
 * message text at textWidth() in textFont(), and shownText cuts long text so the measuring stays
 * bounded. The factory methods build the cell's parts, and showAvatar loads an address into an
 * image view with a placeholder.
 */
#include "Classes/Message/ChatBubbleStyle.h"

#include <algorithm>
#include <cmath>

#include "Classes/Other/NSString+Help.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Screen.h"

gfx::Image ChatBubbleStyle::bubble(const std::string& name) {
    gfx::Image image = gfx::Image::named(name);
    if (!image) return image;
    const gfx::Size size = image.size();
    // The caps meet: half a point comes off each so one point of the middle stretches.
    return image.resizable({size.height * 0.7 - 0.5, size.width * 0.4, size.height * 0.3 - 0.5, size.width * 0.4});
}

// For example, 245 points of wrap width on a 375-point screen.
double ChatBubbleStyle::textWidth() { return ui::Screen::size().width - 130; }

gfx::Size ChatBubbleStyle::textSize(const std::string& text) {
    gfx::Size size = NSString_Help::sizeWithFont(text, textFont(), {textWidth(), 10000});
    // For example, 120.3×35.8 becomes 121×36.
    return {std::ceil(size.width), std::ceil(size.height)};
}

std::string ChatBubbleStyle::shownText(const std::string& text) {
    const gfx::Font font = textFont();
    const double width = textWidth();
    // With an 18-point line height this gives 55 lines. The value is never below 2, so that lines
    // - 1 leaves at least one line.
    const int lines = std::max(2, static_cast<int>(kLongestText / font.lineHeight()));
    // Before any layout: no more paragraphs than lines, no more bytes than those lines hold.
    size_t end = 0;
    // The scan stops on the newline that completes `lines` breaks, or at kMostBytesShown. That
    // newline is left out of head.
    for (int breaks = 0; end < text.size() && end < kMostBytesShown; ++end)
        if (text[end] == '\n' && ++breaks == lines) break;
    const std::string head = fnd::text::utf8Prefix(text, end);
    // The text is returned unchanged only when the scan cut nothing and every byte fits within
    // `lines` lines at the wrap width.
    if (head.size() == text.size() && gfx::measureTextLength(text, font, width, lines) == text.size()) return text;
    // One line less, so that the "…" fits in the last; it ends the last line kept.
    std::string shown = head.substr(0, gfx::measureTextLength(head, font, width, lines - 1));
    // A trailing break is dropped so the "…" stays on the last kept line instead of starting a new
    // one.
    if (shown.ends_with("\r\n")) shown.resize(shown.size() - 2);
    else if (shown.ends_with('\n') || shown.ends_with('\r')) shown.pop_back();
    return shown + "…";
}

void ChatBubbleStyle::showAvatar(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                                 const std::string& placeholder) {
    // The view is held weakly by the completion, so loading never keeps a removed view alive.
    net::ImageLoader::shared().setImage(view.get(), address, gfx::Image::named(placeholder),
                                        [weak = std::weak_ptr(view)](const gfx::Image& image) {
                                            if (auto shown = weak.lock()) shown->setImage(image);
                                        });
}

void ChatBubbleStyle::prepareCell(ui::TableViewCell& cell, bool clear) {
    // `clear` gives a transparent cell; otherwise the cell takes the chat's grey.
    cell.setBackgroundColor(clear ? gfx::Color::clear() : background());
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

std::shared_ptr<ui::ImageView> ChatBubbleStyle::avatarView() {
    auto view = ui::ImageView::create(gfx::Rect{{0, 0}, {40, 40}});
    view->setCornerRadius(4);
    view->setClipsToBounds(true);
    return view;
}

std::shared_ptr<ui::Button> ChatBubbleStyle::bubbleButton(const std::string& name) {
    auto button = ui::Button::create();
    const gfx::Image picture = bubble(name);
    button->setBackgroundImage(picture, ui::ControlState::Normal);
    button->setBackgroundImage(picture, ui::ControlState::Highlighted);
    return button;
}

std::shared_ptr<ui::Label> ChatBubbleStyle::messageLabel() {
    auto label = ui::Label::create();
    label->setFont(textFont());
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<ui::Button> ChatBubbleStyle::warningButton() {
    auto button = ui::Button::create();
    button->setBackgroundImage(gfx::Image::named("warning"));
    return button;
}

std::shared_ptr<ui::Label> ChatBubbleStyle::lengthLabel() {
    auto label = ui::Label::create();
    label->setFont(nameFont());
    label->setTextColor(gfx::Color::rgb255(130, 130, 130));
    return label;
}
