#pragma once

#include "Platform/UI/Control.h"

namespace ui {

// The row of page dots. A tap on its right half moves one page on, on its left half one back.
class PageControl : public Control {
public:
    explicit PageControl(const gfx::Rect& frame = {}) : Control(frame) {}
    static std::shared_ptr<PageControl> create(const gfx::Rect& frame = {}) { return std::make_shared<PageControl>(frame); }
    std::string className() const override { return "PageControl"; }

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int p);
    bool hidesForSinglePage = false;
    gfx::Color pageIndicatorTintColor = gfx::Color::white(1, 0.2);
    gfx::Color currentPageIndicatorTintColor = gfx::Color::whiteColor();

protected:
    void touchUpInside(gfx::Point p) override;

private:
    int pages_ = 0;
    int current_ = 0;
};

}  // namespace ui
