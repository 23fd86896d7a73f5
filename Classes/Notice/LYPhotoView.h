#pragma once
// The photo grid of a class message row: thumbnails three to a row, at most nine, each
// tappable (tags 100, 101, ...). A tap tells the delegate, which opens the photo browser.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/View.h"

class LYPhotoViewDelegate {
public:
    virtual ~LYPhotoViewDelegate() = default;
    virtual void imageTappedByController(ui::GestureRecognizer& tap) = 0;
};

class LYPhotoView : public ui::View {
public:
    static constexpr int kFirstTag = 100;
    static constexpr size_t kMostShown = 9;

    explicit LYPhotoView(const gfx::Rect& frame = {}) : ui::View(frame) {}
    static std::shared_ptr<LYPhotoView> create(const gfx::Rect& frame) { return std::make_shared<LYPhotoView>(frame); }
    std::string className() const override { return "LYPhotoView"; }

    size_t imageCount = 0;
    std::vector<std::string> imageURLS;       // full-size addresses, for the browser
    std::vector<std::string> smallImageURLS;  // thumbnail addresses
    std::weak_ptr<LYPhotoViewDelegate> delegate;

    // Lays out the thumbnails for the current width and loads them.
    void configImages();

private:
    void imageTapped(ui::GestureRecognizer& tap);
};
