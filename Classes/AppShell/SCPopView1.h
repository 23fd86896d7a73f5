#pragma once
// The item panel of the paging title bar: the item names as buttons, left to right, wrapping
// to a new 44-point row when the next button would reach the screen's edge.

#include <memory>
#include <string>
#include <vector>

#include "Classes/AppShell/SCPopViewDelegate.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

class SCPopView1 : public ui::View {
public:
    static std::shared_ptr<SCPopView1> create(const gfx::Rect& frame = {}) {
        return std::make_shared<SCPopView1>(frame);
    }
    explicit SCPopView1(const gfx::Rect& frame) : ui::View(frame) {}
    std::string className() const override { return "SCPopView1"; }

    std::weak_ptr<SCPopViewDelegate> delegate;
    const std::vector<std::string>& itemNames() const { return itemNames_; }
    void setItemNames(const std::vector<std::string>& names);
    void itemPressed(ui::Button& button);

private:
    std::vector<std::string> itemNames_;
};
