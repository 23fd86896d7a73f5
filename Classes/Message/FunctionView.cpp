/*
 * Lays out each emoji list entry as a face in a paging scroll view inset by 10 points, filling
 * every column top to bottom, and forwards a tapped face's picture and code to the panel's block.
 */
#include "Classes/Message/FunctionView.h"

#include <algorithm>
#include <cmath>

FunctionView::FunctionView(const gfx::Rect& frame) : ui::View(frame) {
    auto entries = EmojiList::read();
    // An empty list builds no scroll view, so headerScrollView stays null.
    if (!entries.empty()) header(entries);
}

std::shared_ptr<FunctionView> FunctionView::create(const gfx::Rect& frame) {
    return std::make_shared<FunctionView>(frame);
}

void FunctionView::header(const std::vector<EmojiEntry>& entries) {
    const gfx::Rect b = bounds();
    headerScrollView = ui::ScrollView::create(
        {{kInset, kInset}, {std::max(0.0, b.width() - 2 * kInset), std::max(0.0, b.height() - 2 * kInset)}});
    headerScrollView->setBackgroundColor(gfx::Color::whiteColor());
    headerScrollView->setPagingEnabled(true);
    addSubview(headerScrollView);

    // There is at least one row: a scroll view 180 points high gives floor(180 / 56) = 3 rows.
    const int rows = std::max(1, static_cast<int>(std::floor(headerScrollView->frame().height() / kRowHeight)));
    for (size_t i = 0; i < entries.size(); ++i) {
        // With 3 rows, entry 7 falls in column 2, row 1, at (86, 56).
        const int column = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
        auto face = FaceView::create({{kColumnWidth * column, kRowHeight * row}, {FaceView::kSide, FaceView::kSide}});
        face->setImage(entries[i].png, entries[i].chs);
        // The faces live inside this panel, so they never outlive it.
        face->setFaceBlock([this](const gfx::Image& picture, const std::string& code) {
            // block is read at tap time, so setFunctionBlock may be called after the faces exist.
            if (block) block(picture, code);
        });
        headerScrollView->addSubview(face);
        faces.push_back(face);
    }
    // Rounded up: 20 entries in 3 rows need 7 columns, a content width of 301.
    const int columns = static_cast<int>((entries.size() + rows - 1) / rows);
    headerScrollView->setContentSize({kColumnWidth * columns, headerScrollView->frame().height()});
}
