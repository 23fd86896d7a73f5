/*
 * Shows one emoji face at a fixed 30 x 30 size and keeps its picture and code, which are handed to
 * the block when a tap lands inside it.
 */
#include "Classes/Message/FaceView.h"

FaceView::FaceView(const gfx::Rect& frame) : ui::View({frame.origin, {kSide, kSide}}) {
    imageView = ui::ImageView::create({{0, 0}, {kSide, kSide}});
    imageView->setUserInteractionEnabled(false);
    addSubview(imageView);
}

std::shared_ptr<FaceView> FaceView::create(const gfx::Rect& frame) { return std::make_shared<FaceView>(frame); }

void FaceView::setImage(const gfx::Image& picture, const std::string& code) {
    headerImage = picture;
    imageText = code;
    imageView->setImage(picture);
}

bool FaceView::handleTap(gfx::Point p) {
    if (!pointInside(p)) return false;
    // A tap inside counts as handled even when no block is set.
    if (block) block(headerImage, imageText);
    return true;
}
