/*
 * Stores, for each of title, title colour, image and background image, a map from control-state
 * bits to a value. After every setter or state change, refresh() copies the current state's values
 * into the title label and image view and places them. lookup picks each current value by walking
 * from the most specific state down to Normal. Placement shrinks the image to fit, sets image and
 * title side by side inside the content insets, then shifts each by its own insets.
 */
#include "Platform/UI/Button.h"

#include <algorithm>

namespace ui {

namespace {
// Presence tests for lookup. A key holding an empty title or a null image counts as unset, so
// lookup falls through to the next state; every colour counts as set.
bool hasText(const std::string& s) { return !s.empty(); }
bool hasImage(const gfx::Image& i) { return !i.isNull(); }
bool hasColor(const gfx::Color&) { return true; }
}  // namespace

Button::Button(ButtonType type, const gfx::Rect& frame) : Control(frame), type_(type) {
    titleLabel_ = Label::create();
    // System buttons start at size 15, with the tint colour for Normal and gray for Disabled;
    // custom buttons start at size 18 with white titles.
    titleLabel_->setFont(gfx::Font::system(type == ButtonType::System ? 15 : 18));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    imageView_ = ImageView::create();
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // tintColor() is read once here, so the Normal colour is whatever the tint was at
    // construction.
    titleColors_[ControlState::Normal] = type == ButtonType::System ? tintColor() : gfx::Color::whiteColor();
    if (type == ButtonType::System)
        titleColors_[ControlState::Disabled] = gfx::Color::gray();
    refresh();
}

std::shared_ptr<Button> Button::create(ButtonType type, const gfx::Rect& frame) {
    return std::make_shared<Button>(type, frame);
}

void Button::setTitle(const std::string& title, unsigned state) {
    // Keyed by the exact state bits given, so a value for Selected|Highlighted is a separate entry
    // from one for Selected.
    titles_[state] = title;
    refresh();
}

void Button::setTitleColor(const gfx::Color& color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}

void Button::setImage(const gfx::Image& image, unsigned state) {
    images_[state] = image;
    refresh();
}

void Button::setBackgroundImage(const gfx::Image& image, unsigned state) {
    backgrounds_[state] = image;
    refresh();
}

// Exact match with no fallback: a state with nothing set gives an empty string even when Normal
// has a title.
std::string Button::titleForState(unsigned state) const {
    auto it = titles_.find(state);
    return it == titles_.end() ? std::string() : it->second;
}

gfx::Image Button::imageForState(unsigned state) const {
    auto it = images_.find(state);
    return it == images_.end() ? gfx::Image() : it->second;
}

gfx::Image Button::backgroundImageForState(unsigned state) const {
    auto it = backgrounds_.find(state);
    return it == backgrounds_.end() ? gfx::Image() : it->second;
}

template <class V>
V Button::lookup(const std::map<unsigned, V>& values, bool (*present)(const V&)) const {
    // Builds the fallback order from the current bits. A disabled, selected button tries Disabled,
    // Selected, Normal. A selected, highlighted one tries Selected|Highlighted, Selected,
    // Highlighted, Normal.
    unsigned s = state();
    std::vector<unsigned> order;
    if (s & ControlState::Disabled) order.push_back(ControlState::Disabled);
    if ((s & ControlState::Selected) && (s & ControlState::Highlighted))
        order.push_back(ControlState::Selected | ControlState::Highlighted);
    if (s & ControlState::Selected) order.push_back(ControlState::Selected);
    if (s & ControlState::Highlighted) order.push_back(ControlState::Highlighted);
    order.push_back(ControlState::Normal);
    for (unsigned key : order) {
        auto it = values.find(key);
        // The first key found whose value passes `present` wins. If none passes, a
        // default-constructed value is returned.
        if (it != values.end() && present(it->second)) return it->second;
    }
    return V{};
}

std::string Button::currentTitle() const { return lookup<std::string>(titles_, hasText); }
gfx::Color Button::currentTitleColor() const { return lookup<gfx::Color>(titleColors_, hasColor); }
gfx::Image Button::currentImage() const { return lookup<gfx::Image>(images_, hasImage); }
gfx::Image Button::currentBackgroundImage() const { return lookup<gfx::Image>(backgrounds_, hasImage); }

void Button::setEnabled(bool e) {
    Control::setEnabled(e);
    refresh();
}

void Button::setSelected(bool s) {
    Control::setSelected(s);
    refresh();
}

void Button::setHighlighted(bool h) {
    Control::setHighlighted(h);
    refresh();
}

// Each part is hidden when empty, and placeContent reads the label text and image just set here,
// so it must run last.
void Button::refresh() {
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setImage(currentImage());
    imageView_->setHidden(imageView_->image().isNull());
    placeContent();
}

// Layout just redoes refresh, so any bounds change places the content again.
void Button::layoutSubviews() { refresh(); }

gfx::Size Button::fittedImageSize(const gfx::Size& space) const {
    if (imageView_->image().isNull()) return {};
    gfx::Size natural = imageView_->image().size();
    // Insets larger than the area give negative space; it is clamped to 0, so the image shrinks to
    // nothing instead of flipping.
    double width = std::max(0.0, space.width), height = std::max(0.0, space.height);
    // An image that already fits keeps its natural size; it is never scaled up.
    if (natural.width <= width && natural.height <= height) return natural;
    // Guards the division below against a zero-sized image.
    if (natural.width <= 0 || natural.height <= 0) return {};
    // The smaller ratio keeps the aspect: a 100×50 image in 40×40 space scales by min(0.4, 0.8) =
    // 0.4, giving 40×20.
    double factor = std::min(width / natural.width, height / natural.height);
    return {natural.width * factor, natural.height * factor};
}

void Button::placeContent() {
    // As on the phone: the image is shrunk (never grown) to fit the content rect less its
    // insets, keeping its aspect; the pair is aligned in the content rect, and each part is
    // then moved by its own insets (half their difference when centred).
    gfx::Rect area = bounds().inset(contentInsets_);
    gfx::Size image = fittedImageSize({area.width() - imageInsets_.left - imageInsets_.right,
                                       area.height() - imageInsets_.top - imageInsets_.bottom});
    gfx::Size title = titleLabel_->text().empty() ? gfx::Size{} : titleLabel_->sizeThatFits({});
    // The title is cut to the width the image leaves, never below 0.
    title.width = std::min(title.width, std::max(0.0, area.width() - image.width));
    double total = image.width + title.width;
    // Centred by default: in a 100-wide area at x 0, a 20-wide image and a 40-wide title (total
    // 60) start at x 20.
    double x = area.minX() + (area.width() - total) / 2;
    // A captureless lambda stored as a function pointer, so the switch can swap the rule. Centred
    // parts move by half the inset difference: left 10 and right 4 give +3. Left alignment moves
    // by left alone, right alignment by minus right.
    double (*shiftX)(const gfx::EdgeInsets&) = [](const gfx::EdgeInsets& e) { return (e.left - e.right) / 2; };
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left:
            x = area.minX();
            shiftX = [](const gfx::EdgeInsets& e) { return e.left; };
            break;
        case ContentHorizontalAlignment::Right:
            x = area.maxX() - total;
            shiftX = [](const gfx::EdgeInsets& e) { return -e.right; };
            break;
        default: break;
    }
    // Vertical placement is always centred, moved by half of top minus bottom; there is no
    // vertical alignment case.
    auto shiftY = [](const gfx::EdgeInsets& e) { return (e.top - e.bottom) / 2; };
    imageView_->setFrame({x + shiftX(imageInsets_),
                          area.minY() + (area.height() - image.height) / 2 + shiftY(imageInsets_),
                          image.width, image.height});
    // The title follows the image's width, not its shifted position, so image insets never push
    // the title.
    titleLabel_->setFrame({x + image.width + shiftX(titleInsets_),
                           area.minY() + (area.height() - title.height) / 2 + shiftY(titleInsets_),
                           title.width, title.height});
}

gfx::Size Button::sizeThatFits(gfx::Size) const {
    // Only content insets are added; image and title insets are left out. A 40×20 title, a 24×24
    // image and insets of 5 on every side give 74×34.
    gfx::Size title = titleLabel_->text().empty() ? gfx::Size{} : titleLabel_->sizeThatFits({});
    gfx::Size image = imageView_->image().isNull() ? gfx::Size{} : imageView_->image().size();
    return {title.width + image.width + contentInsets_.left + contentInsets_.right,
            std::max(title.height, image.height) + contentInsets_.top + contentInsets_.bottom};
}

}  // namespace ui
