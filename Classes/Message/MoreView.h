#pragma once
// The "more" panel of the chat's input bar, as wide as the screen and 100 points high: the
// album ("相册", tag 1) and the camera ("拍照", tag 2). A tap hands the button's tag to `block`.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

class MoreView : public ui::View {
public:
    using MoreBlock = std::function<void(int tag)>;
    static constexpr int kAlbumTag = 1, kCameraTag = 2;
    static constexpr double kHeight = 100;

    // The frame given is not used.
    explicit MoreView(const gfx::Rect& frame = {});
    static std::shared_ptr<MoreView> create(const gfx::Rect& frame = {});
    std::string className() const override { return "MoreView"; }

    void setMoreBlock(MoreBlock moreBlock) { block = std::move(moreBlock); }
    void tapButton(const ui::Button& button);

    MoreBlock block;

private:
    void addButton(const std::string& image, const std::string& title, int tag, double x);
};
