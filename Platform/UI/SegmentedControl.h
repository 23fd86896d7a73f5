#pragma once

#include <vector>

#include "Platform/Graphics/Font.h"
#include "Platform/UI/Control.h"

namespace ui {

// Segments side by side, of equal width; a tap on another segment selects it and sends
// value-changed.
class SegmentedControl : public Control {
public:
    explicit SegmentedControl(std::vector<std::string> items = {}, const gfx::Rect& frame = {});
    static std::shared_ptr<SegmentedControl> create(std::vector<std::string> items = {}, const gfx::Rect& frame = {});
    std::string className() const override { return "SegmentedControl"; }

    static constexpr int NoSegment = -1;
    size_t numberOfSegments() const { return titles_.size(); }
    std::string titleForSegment(size_t i) const { return i < titles_.size() ? titles_[i] : std::string(); }
    void setTitle(const std::string& t, size_t i);
    void insertSegment(const std::string& title, size_t at);
    void removeAllSegments();
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int i);  // no event, as on the phone
    gfx::Rect frameOfSegment(size_t i) const;
    // Title colours and fonts per state (normal, selected).
    gfx::Color titleColor(unsigned state) const;
    void setTitleColor(const gfx::Color& c, unsigned state);
    gfx::Font titleFont = gfx::Font::system(13);

    std::vector<std::string> searchableTexts() const override { return titles_; }
    bool handleTap(gfx::Point p) override;

private:
    std::vector<std::string> titles_;
    int selected_ = NoSegment;
    gfx::Color normalColor_, selectedColor_;
    bool hasNormalColor_ = false, hasSelectedColor_ = false;
};

}  // namespace ui
