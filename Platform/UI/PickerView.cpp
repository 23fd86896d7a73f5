/*
 * Caches per-column row counts and selected rows from a weakly held data source, and rebuilds
 * labels around each column's selected row on every layout. The delegate supplies titles, widths
 * and heights, with defaults when it is gone. Taps and wheel turns from the Wheels interface end
 * in turnComponentToRow, which selects a row and tells the delegate, while selectRow stays silent.
 * The two selection lines use column 0's row height.
 */
#include "Platform/UI/PickerView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Graphics/DrawingContext.h"

namespace ui {

double PickerViewDelegate::widthForComponent(PickerView& picker, int) {
    // The max avoids dividing by zero. The 10 is the 5-point inset on each side that columnRect
    // starts from, so a width of 320 with 3 columns gives 310 / 3 ≈ 103.3.
    int n = std::max(1, picker.numberOfComponents());
    return (picker.bounds().width() - 10) / n;
}

// An empty frame keeps its origin but gets a 320×216 size.
PickerView::PickerView(const gfx::Rect& frame) : View(frame.isEmpty() ? gfx::Rect{frame.origin, {320, 216}} : frame) {
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);
}

int PickerView::numberOfRowsInComponent(int component) const {
    return component >= 0 && component < int(rows_.size()) ? rows_[size_t(component)] : 0;
}

int PickerView::selectedRowInComponent(int component) const {
    if (numberOfRowsInComponent(component) == 0) return -1;
    // A nonzero row count proves the column is in range, so the index is valid.
    return selected_[size_t(component)];
}

void PickerView::reloadAllComponents() {
    auto ds = dataSource();
    int n = ds ? std::max(0, ds->numberOfComponentsInPickerView(*this)) : 0;
    // Resizing keeps surviving columns' old selections so that reloadComponent can clamp them.
    rows_.resize(size_t(n), 0);
    selected_.resize(size_t(n), 0);
    for (int c = 0; c < n; ++c) reloadComponent(c);
    setNeedsLayout();
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= int(rows_.size())) return;
    auto ds = dataSource();
    int n = ds ? std::max(0, ds->numberOfRowsInComponent(*this, component)) : 0;
    rows_[size_t(component)] = n;
    int& sel = selected_[size_t(component)];
    // A selection of 7 reloaded to 5 rows becomes 4. Reloaded to 0 rows it becomes 0, and
    // selectedRowInComponent reports -1.
    sel = n == 0 ? 0 : std::clamp(sel, 0, n - 1);
    setNeedsLayout();
}

void PickerView::selectRow(int row, int component, bool) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return;
    selected_[size_t(component)] = row;
    setNeedsLayout();
}

bool PickerView::turnComponentToRow(int component, int row) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return false;
    // This keeps the picker alive through the delegate callback.
    auto keep = shared_from_this();
    selectRow(row, component);
    if (auto d = delegate()) d->didSelectRow(*this, row, component);
    return true;
}

std::string PickerView::titleForRow(int row, int component) {
    auto d = delegate();
    return d ? d->titleForRow(*this, row, component) : std::string();
}

double PickerView::rowHeight(int component) {
    auto d = delegate();
    return d ? d->rowHeightForComponent(*this, component) : 36;
}

gfx::Rect PickerView::columnRect(int component) {
    auto d = delegate();
    double x = 5;
    for (int c = 0; c < numberOfComponents(); ++c) {
        // Widths are summed from the left edge. A column out of range ends the loop and gets an
        // empty rect.
        double w = d ? d->widthForComponent(*this, c) : (bounds().width() - 10) / numberOfComponents();
        if (c == component) return {x, 0, w, bounds().height()};
        x += w;
    }
    return {};
}

void PickerView::layoutSubviews() {
    for (auto& l : labels_) l->removeFromSuperview();
    labels_.clear();
    double mid = bounds().height() / 2;
    for (int c = 0; c < numberOfComponents(); ++c) {
        gfx::Rect col = columnRect(c);
        double h = rowHeight(c);
        int sel = selectedRowInComponent(c);
        if (sel < 0) continue;
        // reach is the number of rows that fit above or below the middle. Height 216 with h 36
        // gives reach 3, so selection 5 of 10 rows draws rows 2 to 8.
        int reach = int(std::ceil(mid / h));
        for (int r = std::max(0, sel - reach); r <= std::min(numberOfRowsInComponent(c) - 1, sel + reach); ++r) {
            auto label = Label::create({col.x(), mid - h / 2 + (r - sel) * h, col.width(), h});
            label->setText(titleForRow(r, c));
            label->setTextAlignment(TextAlignment::Center);
            label->setFont(gfx::Font::system(r == sel ? 21 : 18));
            label->setAdjustsFontSizeToFitWidth(true);
            int away = std::abs(r - sel);
            // Rows grey out with distance: 1 away gives 0.4, 2 gives 0.6 and 3 or more gives 0.8.
            label->setTextColor(away == 0 ? gfx::Color::black() : gfx::Color::white(0.2 + 0.2 * std::min(away, 3)));
            label->setTag(r);
            label->setUserInteractionEnabled(false);
            addSubview(label);
            labels_.push_back(label);
        }
    }
}

int PickerView::wheelAt(gfx::Point p) {
    for (int c = 0; c < numberOfComponents(); ++c) {
        gfx::Rect col = columnRect(c);
        // Column ranges are half-open, and a point in the insets answers -1.
        if (p.x >= col.minX() && p.x < col.maxX()) return c;
    }
    return -1;
}

bool PickerView::turnWheel(int component, int rows) {
    int sel = selectedRowInComponent(component);
    if (sel < 0 || rows == 0) return false;
    // For example, selection 2 turned by -5 clamps to 0. A column already at that edge answers
    // false.
    int target = std::clamp(sel + rows, 0, numberOfRowsInComponent(component) - 1);
    return target != sel && turnComponentToRow(component, target);
}

bool PickerView::handleTap(gfx::Point p) {
    int c = wheelAt(p);
    if (c < 0) return false;
    // A tap on an empty column is still consumed.
    if (selectedRowInComponent(c) < 0) return true;
    double h = rowHeight(c);
    // The middle row's band gives 0. Height 216 with h 36 puts it at y 90 to 126, so a tap at y
    // 130 gives floor(40 / 36) = 1, the next row. Offsets past either end are refused by
    // turnComponentToRow.
    int offset = int(std::floor((p.y - (bounds().height() / 2 - h / 2)) / h));
    turnComponentToRow(c, selectedRowInComponent(c) + offset);
    return true;
}

void PickerView::draw(gfx::DrawingContext& context, const gfx::Rect& rect) {
    double h = numberOfComponents() > 0 ? rowHeight(0) : 36;
    double mid = rect.midY();
    context.setFillColor(gfx::Color::rgb255(200, 199, 204));
    context.fillRect({rect.x(), mid - h / 2, rect.width(), 0.5});
    context.fillRect({rect.x(), mid + h / 2, rect.width(), 0.5});
}

}  // namespace ui
