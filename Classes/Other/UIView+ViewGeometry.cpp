/*
 * The edge setters move the frame's origin so that the given edge lands at the value. setBottom
 * and setRight derive the origin from the current height or width, then go through setTop and
 * setLeft.
 */
#include "Classes/Other/UIView+ViewGeometry.h"

namespace UIView_ViewGeometry {

void setTop(ui::View& view, double value)
{
    view.setFrame({{view.frame().x(), value}, view.frame().size});
}

void setLeft(ui::View& view, double value)
{
    view.setFrame({{value, view.frame().y()}, view.frame().size});
}

void setBottom(ui::View& view, double value)
{
    // For example, a 40-high view with a bottom of 100 gets a top of 60.
    setTop(view, value - view.frame().height());
}

void setRight(ui::View& view, double value)
{
    setLeft(view, value - view.frame().width());
}

void moveBy(ui::View& view, gfx::Point offset)
{
    auto center = view.center();
    // Moving the centre shifts the origin by the same offset while the size stays the same.
    view.setCenter({center.x + offset.x, center.y + offset.y});
}

void scaleBy(ui::View& view, double factor)
{
    auto frame = view.frame();
    frame.size.width *= factor;
    frame.size.height *= factor;
    view.setFrame(frame);
}

void fitInSize(ui::View& view, gfx::Size maximum)
{
    auto frame = view.frame();
    auto& size = frame.size;
    // The zero checks avoid dividing by a zero height or width. For example, 200×100 into 150×80:
    // the height step uses factor 0.8 and gives 160×80, then the width step (160 ≥ 150) uses
    // factor 0.9375 and gives 150×75.
    if (size.height != 0 && size.height > maximum.height) {
        double factor = maximum.height / size.height;
        size.width *= factor;
        size.height = maximum.height;
    }
    // With >=, a width exactly at the maximum also enters this step, where it scales by a factor
    // of 1.
    if (size.width != 0 && size.width >= maximum.width) {
        double factor = maximum.width / size.width;
        size.height *= factor;
        size.width = maximum.width;
    }
    view.setFrame(frame);
}

}  // namespace UIView_ViewGeometry
