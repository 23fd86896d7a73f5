#pragma once
// The sheet a screen offers for adding a photo: "拍照", "从手机相册选择" and "取消" across the
// lower quarter of the screen, over a backdrop of black at 40 % that closes it when tapped.
// It covers the screen it is added to and starts hidden; show() and hide() move the sheet in
// half a second. The screen answers the two choices.

#include <functional>
#include <memory>

#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

class PhotoSourceSheet : public ui::View {
public:
    // `closedTop`: where the sheet's top rests while closed.
    static std::shared_ptr<PhotoSourceSheet> create(double closedTop);
    explicit PhotoSourceSheet(const gfx::Rect& frame) : ui::View(frame) {}
    std::string className() const override { return "PhotoSourceSheet"; }

    void show();
    void hide();
    bool isShown() const { return !isHidden(); }

    std::function<void()> onCamera;  // "拍照"
    std::function<void()> onAlbum;   // "从手机相册选择"

    std::shared_ptr<ui::View> sheet() const { return sheet_; }

private:
    std::shared_ptr<ui::Button> sheetButton(double top, double height, const std::string& title);

    std::shared_ptr<ui::View> sheet_;
    double closedTop_ = 0;
};
