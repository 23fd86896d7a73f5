/*
 * Builds the photo grid of one message row and passes its taps on to the delegate. configImages
 * first drops every earlier subview, so it can run again after the width or the image lists
 * change. It then places up to kMostShown tappable image views, tagged from kFirstTag, and starts
 * loading each one's small image. imageTapped forwards the recognizer only while the delegate is
 * still alive.
 */
#include "Classes/Notice/LYPhotoView.h"

#include <algorithm>

#include "Classes/Notice/TCCalculateFrame.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TapGestureRecognizer.h"

void LYPhotoView::configImages() {
    // The subview list is copied first, because removing a view changes the list being walked.
    for (auto& subview : std::vector(subviews())) subview->removeFromSuperview();
    const double side = TCCalculateFrame::photoSide(frame().width());
    // Four equal gaps: one at each edge and two between the three columns. With a width of 320 and
    // a side of 90, the gap is (320 - 270) / 4 = 12.5.
    const double gap = (frame().width() - 3 * side) / 4;
    const size_t shown = std::min(imageCount, kMostShown);
    auto self = sharedSelf<LYPhotoView>();
    for (size_t i = 0; i < shown; ++i) {
        // Column i % 3, row i / 3, with 5 between rows. For i = 4 that is column 1, row 1: x = 2 *
        // gap + side and y = side + 10.
        auto thumbnail = ui::ImageView::create(
            {gap + (side + gap) * double(i % 3), (side + 5) * double(i / 3) + 5, side, side});
        thumbnail->setTag(kFirstTag + int(i));
        thumbnail->setContentMode(ui::ContentMode::ScaleAspectFill);
        thumbnail->setClipsToBounds(true);
        thumbnail->setUserInteractionEnabled(true);
        auto tap = ui::TapGestureRecognizer::create();
        tap->addTarget(self, &LYPhotoView::imageTapped);
        thumbnail->addGestureRecognizer(tap);
        addSubview(thumbnail);
        // A thumbnail with no small address still gets an image view, loaded from an empty
        // address.
        const std::string url = i < smallImageURLS.size() ? smallImageURLS[i] : std::string();
        net::ImageLoader::shared().setImage(thumbnail.get(), url, gfx::Image(),
                                            [weak = std::weak_ptr<ui::ImageView>(thumbnail)](const gfx::Image& image) {
                                                if (auto view = weak.lock()) view->setImage(image);
                                            });
    }
}

void LYPhotoView::imageTapped(ui::GestureRecognizer& tap) {
    if (auto listener = delegate.lock()) listener->imageTappedByController(tap);
}
