/*
 * Builds one table row as a view tree: a content view holding the image view and two labels placed
 * by the cell style, optional background, selected-background and accessory views around it, a
 * separator line and a delete button on top. Setters swap those views in at fixed depths and mark
 * layout dirty. layoutSubviews then reserves room at the right for the accessory and, while shown,
 * the delete button. draw paints the built-in accessory glyphs only when neither an accessory view
 * nor a delete button is present. Selection and highlight both feed updateSelectionLook, which
 * shows one selected background and highlights the labels and image.
 */
#include "Platform/UI/TableViewCell.h"

#include <algorithm>

#include "Platform/Graphics/DrawingContext.h"

namespace ui {

namespace {
const gfx::Color kSeparatorGrey = gfx::Color::rgb255(200, 199, 204);
const gfx::Color kSelectedGrey = gfx::Color::rgb255(217, 217, 217);
const gfx::Color kChevronGrey = gfx::Color::rgb255(199, 199, 204);
const gfx::Color kDeleteRed = gfx::Color::rgb255(255, 59, 48);
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : View({0, 0, 320, 44}), style_(style), reuseIdentifier_(reuseIdentifier) {
    // Clipping keeps the content, which moves left under a shown delete button, from drawing past
    // the cell's edges.
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);
    // The content view starts at the cell's initial 320×44 bounds; layoutSubviews resizes it.
    contentView_ = View::create(bounds());
    imageView_ = ImageView::create();
    textLabel_ = Label::create();
    textLabel_->setHighlightedTextColor(gfx::Color::black());
    detailTextLabel_ = Label::create();
    // Only the Default style hides the detail label; the other styles restyle the labels here, and
    // Value2 takes the tint colour as it is at construction.
    switch (style_) {
    case TableViewCellStyle::Default:
        detailTextLabel_->setHidden(true);
        break;
    case TableViewCellStyle::Value1:
        detailTextLabel_->setTextColor(gfx::Color::rgb255(142, 142, 147));
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
        break;
    case TableViewCellStyle::Value2:
        textLabel_->setFont(gfx::Font::boldSystem(12));
        textLabel_->setTextColor(tintColor());
        textLabel_->setTextAlignment(TextAlignment::Right);
        detailTextLabel_->setFont(gfx::Font::boldSystem(15));
        break;
    case TableViewCellStyle::Subtitle:
        detailTextLabel_->setFont(gfx::Font::system(12));
        break;
    }
    // The detail label keeps its style colour when highlighted, while the text label turns black.
    detailTextLabel_->setHighlightedTextColor(detailTextLabel_->textColor());
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    contentView_->addSubview(detailTextLabel_);
    // The order of these calls sets depth: the content view goes in first and the separator above
    // it, and later setters insert views relative to the content view.
    addSubview(contentView_);
    separator_ = View::create();
    separator_->setBackgroundColor(kSeparatorGrey);
    separator_->setUserInteractionEnabled(false);
    addSubview(separator_);
}

std::shared_ptr<TableViewCell> TableViewCell::create(TableViewCellStyle style, const std::string& reuseIdentifier) {
    return std::make_shared<TableViewCell>(style, reuseIdentifier);
}

void TableViewCell::setAccessoryView(const std::shared_ptr<View>& v) {
    // The old accessory leaves the view tree before the new one goes in just above the content
    // view; a null v only removes it.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = v;
    if (v) insertSubviewAbove(v, contentView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(const std::shared_ptr<View>& v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = v;
    // Index 0 keeps the background view under every other subview.
    if (v) insertSubview(v, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(const std::shared_ptr<View>& v) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = v;
    // Goes just under the content view, above any background view; updateSelectionLook then
    // decides whether it shows for the current state.
    if (v) insertSubviewBelow(v, contentView_);
    updateSelectionLook();
    setNeedsLayout();
}

// The animated flag is ignored: the look changes at once.
void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    updateSelectionLook();
}

void TableViewCell::updateSelectionLook() {
    // With selection style None, neither selection nor highlight shows a look.
    bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    std::shared_ptr<View> look = selectedBackgroundView_;
    // The grey default is built lazily, the first time a look is needed while no custom selected
    // background is set, and is then reused.
    if (!look && on && !defaultSelectedBackground_) {
        defaultSelectedBackground_ = View::create(bounds());
        defaultSelectedBackground_->setBackgroundColor(kSelectedGrey);
        insertSubviewBelow(defaultSelectedBackground_, contentView_);
    }
    if (!look) look = defaultSelectedBackground_;
    // While a custom selected background is set, the default stays hidden, so only one look shows.
    if (defaultSelectedBackground_ && look != defaultSelectedBackground_) defaultSelectedBackground_->setHidden(true);
    if (look) look->setHidden(!on);
    textLabel_->setHighlighted(on);
    detailTextLabel_->setHighlighted(on);
    imageView_->setHighlighted(on);
}

void TableViewCell::showDeleteConfirmation(const std::string& title) {
    // The button and its action are built on the first show after a hide; hideDeleteConfirmation
    // drops the button, so the next show builds a new one.
    if (!deleteButton_) {
        deleteButton_ = Button::create(ButtonType::Custom);
        deleteButton_->setBackgroundColor(kDeleteRed);
        deleteButton_->setTitleColor(gfx::Color::whiteColor());
        deleteButton_->titleLabel()->setFont(gfx::Font::system(17));
        auto* self = this;
        deleteButton_->addAction([self](Control&) {
            auto keep = self->sharedSelf();
            // onDelete is read at tap time, so setting it after the button exists still takes
            // effect.
            if (self->onDelete) self->onDelete();
        }, ControlEvent::TouchUpInside);
        addSubview(deleteButton_);
    }
    deleteButton_->setTitle(title);
    deleteButton_->setHidden(false);
    setNeedsLayout();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    setNeedsLayout();
}

void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    hideDeleteConfirmation();
    // Clearing onDelete keeps a reused row from running the previous row's delete handler.
    onDelete = nullptr;
}

double TableViewCell::accessoryWidth() const {
    // A custom accessory reserves its own width plus 15 for the gap at the right edge, so a
    // 20-wide view reserves 35. Otherwise each built-in type reserves a fixed width that holds the
    // glyphs draw paints.
    if (accessoryView_) return accessoryView_->frame().width() + 15;
    switch (accessoryType_) {
    case TableViewCellAccessoryType::None: return 0;
    case TableViewCellAccessoryType::DisclosureIndicator: return 33;
    case TableViewCellAccessoryType::Checkmark: return 39;
    case TableViewCellAccessoryType::DetailButton: return 48;
    case TableViewCellAccessoryType::DetailDisclosureButton: return 67;
    }
    return 0;
}

void TableViewCell::layoutSubviews() {
    double w = bounds().width(), h = bounds().height();
    bool lined = !separator_->isHidden();
    // A visible separator takes the bottom half point, so the content ends above it.
    double line = lined ? 0.5 : 0;
    double shift = 0;
    if (deleteButton_) {
        // The button is at least 74 wide, else its title width plus 15 on each side: a 40-wide
        // title gives max(74, 70) = 74, a 60-wide one gives 90. The content and accessory then
        // move left by that width.
        double bw = std::max(74.0, deleteButton_->titleLabel()->sizeThatFits({}).width + 30);
        deleteButton_->setFrame({w - bw, 0, bw, h});
        shift = -bw;
    }
    double aw = accessoryWidth();
    double cw = w - aw;
    double ch = h - line;
    contentView_->setFrame({shift, 0, cw, ch});
    if (accessoryView_) {
        gfx::Size s = accessoryView_->frame().size;
        // Its right edge sits 15 from the cell's edge, moved by the same shift, and it is centred
        // in the content height.
        accessoryView_->setFrame({shift + w - 15 - s.width, (ch - s.height) / 2, s.width, s.height});
    }
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
    if (defaultSelectedBackground_) defaultSelectedBackground_->setFrame(bounds());
    separator_->setFrame({separatorInset_.left, h - line, w - separatorInset_.left - separatorInset_.right, line});

    // the standard subviews
    double x = 15;
    if (!imageView_->image().isNull()) {
        gfx::Size is = imageView_->image().size();
        // An image taller than the content is scaled to the content height, keeping its aspect:
        // 60×88 in a 43.5-high content becomes about 29.7×43.5.
        if (is.height > ch) is = {is.width * ch / is.height, ch};
        imageView_->setFrame({15, (ch - is.height) / 2, is.width, is.height});
        x = 15 + is.width + 15;
    } else {
        imageView_->setFrame({});
    }
    // Without an accessory the text keeps 15 clear of the right edge; with one, the accessory
    // width already holds its gap.
    double right = cw - (aw > 0 ? 0 : 15);
    switch (style_) {
    case TableViewCellStyle::Default:
        textLabel_->setFrame({x, 0, std::max(0.0, right - x), ch});
        break;
    case TableViewCellStyle::Value1: {
        gfx::Size d = detailTextLabel_->sizeThatFits({});
        // The detail text gets its natural width, capped at the room left; the title takes what
        // remains minus a 10 gap, never below zero.
        d.width = std::min(d.width, std::max(0.0, right - x));
        detailTextLabel_->setFrame({right - d.width, 0, d.width, ch});
        textLabel_->setFrame({x, 0, std::max(0.0, right - d.width - 10 - x), ch});
        break;
    }
    case TableViewCellStyle::Value2:
        // The title sits in a fixed 67 column and the detail starts at 73, leaving a 6 gap.
        textLabel_->setFrame({x, 0, 67, ch});
        detailTextLabel_->setFrame({x + 73, 0, std::max(0.0, right - x - 73), ch});
        break;
    case TableViewCellStyle::Subtitle: {
        gfx::Size t = textLabel_->sizeThatFits({});
        // An empty detail takes no height, so a lone title centres in the row.
        gfx::Size d = detailTextLabel_->text().empty() ? gfx::Size{} : detailTextLabel_->sizeThatFits({});
        double top = (ch - t.height - d.height) / 2;
        textLabel_->setFrame({x, top, std::max(0.0, right - x), t.height});
        detailTextLabel_->setFrame({x, top + t.height, std::max(0.0, right - x), d.height});
        break;
    }
    }
}

void TableViewCell::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    // Glyphs are drawn only for built-in accessories; a custom view or a shown delete button takes
    // that area.
    if (accessoryView_ || deleteButton_) return;
    // mid centres the glyphs in the height above a half-point separator, whether or not the
    // separator shows.
    double w = bounds().width(), mid = (bounds().height() - 0.5) / 2;
    context.save();
    context.setLineWidth(2);
    context.setLineCap(gfx::LineCap::Round);
    context.setLineJoin(gfx::LineJoin::Round);
    switch (accessoryType_) {
    case TableViewCellAccessoryType::DisclosureIndicator:
    // DetailDisclosureButton draws the chevron here and the circled "i" below, further left.
    case TableViewCellAccessoryType::DetailDisclosureButton:
        context.setStrokeColor(kChevronGrey);
        context.beginPath();
        context.moveTo({w - 22, mid - 6.5});
        context.lineTo({w - 15.5, mid});
        context.lineTo({w - 22, mid + 6.5});
        context.strokePath();
        break;
    case TableViewCellAccessoryType::Checkmark:
        context.setStrokeColor(tintColor());
        context.beginPath();
        context.moveTo({w - 29, mid});
        context.lineTo({w - 24, mid + 5});
        context.lineTo({w - 15, mid - 6});
        context.strokePath();
        break;
    default:
        break;
    }
    if (accessoryType_ == TableViewCellAccessoryType::DetailButton ||
        accessoryType_ == TableViewCellAccessoryType::DetailDisclosureButton) {
        // The circle is centred 26 from the right edge alone, or 45 when a chevron stands beside
        // it.
        double cx = accessoryType_ == TableViewCellAccessoryType::DetailButton ? w - 26 : w - 45;
        context.setLineWidth(1);
        context.setStrokeColor(tintColor());
        context.strokeEllipse({cx - 11, mid - 11, 22, 22});
        context.drawText("i", gfx::Rect{cx - 11, mid - 11, 22, 22},
                         gfx::TextStyle{gfx::Font::boldSystem(14), tintColor(), gfx::TextAlignment::Center,
                                        gfx::LineBreakMode::Clip, 1, true});
    }
    // restore undoes the line width, caps, joins and colours set above.
    context.restore();
}

}  // namespace ui
