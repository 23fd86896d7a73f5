#pragma once
// The view a table shows for a section's header or footer title.

#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace ui {

class TableViewHeaderFooterView : public View {
public:
    // Plain tables draw a grey band with the title; grouped ones a small grey title above
    // (header) or below (footer) the rows.
    TableViewHeaderFooterView(bool grouped, bool footer);
    static std::shared_ptr<TableViewHeaderFooterView> create(bool grouped, bool footer) {
        return std::make_shared<TableViewHeaderFooterView>(grouped, footer);
    }
    std::string className() const override { return "TableViewHeaderFooterView"; }

    std::shared_ptr<Label> textLabel() const { return textLabel_; }
    void layoutSubviews() override;

private:
    bool grouped_, footer_;
    std::shared_ptr<Label> textLabel_;
};

}  // namespace ui
