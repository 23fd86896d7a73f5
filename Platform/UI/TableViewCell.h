#pragma once
// A row of a table: the standard text, detail text and image of its style, or custom
// subviews in the content view; an accessory at the right; the selection look; the
// separator line under it and, after a swipe, the delete button.

#include <functional>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace ui {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           const std::string& reuseIdentifier = "");
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style = TableViewCellStyle::Default,
                                                 const std::string& reuseIdentifier = "");
    std::string className() const override { return "TableViewCell"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    TableViewCellStyle style() const { return style_; }

    // Custom cells put their subviews here.
    std::shared_ptr<View> contentView() const { return contentView_; }
    // The standard subviews (always present; empty ones draw nothing). The detail text shows
    // in the Value1, Value2 and Subtitle styles only.
    std::shared_ptr<Label> textLabel() const { return textLabel_; }
    std::shared_ptr<Label> detailTextLabel() const { return detailTextLabel_; }
    std::shared_ptr<ImageView> imageView() const { return imageView_; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType t) { accessoryType_ = t; setNeedsLayout(); }
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(const std::shared_ptr<View>& v);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; updateSelectionLook(); }
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<View>& v);
    // Shown behind the content while selected or highlighted (a grey view unless set).
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(const std::shared_ptr<View>& v);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // The line under the row (set by the table from its separator style and colour).
    const gfx::EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const gfx::EdgeInsets& e) { separatorInset_ = e; setNeedsLayout(); }
    std::shared_ptr<View> separatorView() const { return separator_; }

    // Swipe-to-delete: the button at the right edge while it is shown; its tap runs onDelete.
    void showDeleteConfirmation(const std::string& title);
    void hideDeleteConfirmation();
    std::shared_ptr<Button> deleteConfirmationButton() const { return deleteButton_; }
    std::function<void()> onDelete;

    // Called when the table hands the cell out again: clears the selection and the swipe.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

private:
    void updateSelectionLook();
    double accessoryWidth() const;

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    std::shared_ptr<View> backgroundView_, selectedBackgroundView_, defaultSelectedBackground_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<Button> deleteButton_;
    gfx::EdgeInsets separatorInset_{0, 15, 0, 0};
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
