/*
 * A reusable view with a content view made in its constructor, optional background layers, and
 * selected and highlighted flags. Only the selected flag changes what is drawn, by showing or
 * hiding the selected background.
 */
#pragma once
// An item of a collection: custom subviews go into the content view.

#include "Platform/UI/CollectionReusableView.h"

namespace ui {

class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(const gfx::Rect& frame = {});
    std::string className() const override { return "CollectionViewCell"; }

    std::shared_ptr<View> contentView() const { return contentView_; }
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<View>& v);
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(const std::shared_ptr<View>& v);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s);
    bool isHighlighted() const { return highlighted_; }
    // This only stores the flag. Nothing in this class reacts to it unless a subclass overrides
    // this method.
    virtual void setHighlighted(bool h) { highlighted_ = h; }

    // Clears selection before the cell is handed out again, so a pooled cell does not keep the
    // selected background of its previous index path.
    void prepareForReuse() override { setSelected(false); }
    void layoutSubviews() override;

private:
    std::shared_ptr<View> contentView_, backgroundView_, selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
