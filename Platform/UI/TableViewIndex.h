#pragma once
// The column of section index titles at the right edge of a table ("#", "A" ... "Z"); a tap
// on a title jumps to its section.

#include <functional>

#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace ui {

class TableViewIndex : public View {
public:
    TableViewIndex();
    std::string className() const override { return "TableViewIndex"; }

    void setTitles(const std::vector<std::string>& titles);
    const std::vector<std::string>& titles() const { return titles_; }
    void setTextColor(const gfx::Color& c);
    // The title at a point of the column (nearest one), -1 when there is none.
    int indexAt(gfx::Point p) const;
    std::function<void(int index, const std::string& title)> onSelect;

    bool handleTap(gfx::Point p) override;
    void layoutSubviews() override;

private:
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Label>> labels_;
    gfx::Color textColor_ = gfx::Color::rgb255(0, 122, 255);
    static constexpr double kRowHeight = 14;
};

}  // namespace ui
