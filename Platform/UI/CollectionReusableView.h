#pragma once
// A view a collection hands out again: a section header or footer, or (as a cell) an item.

#include "Platform/UI/View.h"

namespace ui {

class CollectionReusableView : public View {
public:
    explicit CollectionReusableView(const gfx::Rect& frame = {}) : View(frame) {}
    std::string className() const override { return "CollectionReusableView"; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const std::string& id) { reuseIdentifier_ = id; }
    // Called when the collection hands the view out again.
    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
};

}  // namespace ui
