#pragma once
// One face of the emoji panel: its picture, 30 x 30 points wherever it is placed. A touch that
// ends inside it hands the picture and its code to `block`.

#include <functional>
#include <memory>
#include <string>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

class FaceView : public ui::View {
public:
    using FaceBlock = std::function<void(const gfx::Image& picture, const std::string& code)>;
    static constexpr double kSide = 30;

    // Keeps the frame's origin; the size is always 30 x 30.
    explicit FaceView(const gfx::Rect& frame);
    static std::shared_ptr<FaceView> create(const gfx::Rect& frame);
    std::string className() const override { return "FaceView"; }

    void setImage(const gfx::Image& picture, const std::string& code);
    void setFaceBlock(FaceBlock faceBlock) { block = std::move(faceBlock); }

    bool handleTap(gfx::Point p) override;

    std::shared_ptr<ui::ImageView> imageView;
    gfx::Image headerImage;
    std::string imageText;
    FaceBlock block;
};
