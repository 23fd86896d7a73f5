#pragma once
// Edges, corners and simple moves of a view's frame (width and height: UIView+Extend.h).

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/View.h"

namespace UIView_ViewGeometry {

inline double top(const ui::View& view) { return view.frame().y(); }
inline double left(const ui::View& view) { return view.frame().x(); }
inline double bottom(const ui::View& view) { return view.frame().maxY(); }
inline double right(const ui::View& view) { return view.frame().maxX(); }
// Move the view so that the edge lies at the value; the size is kept.
void setTop(ui::View& view, double value);
void setLeft(ui::View& view, double value);
void setBottom(ui::View& view, double value);
void setRight(ui::View& view, double value);

inline gfx::Point bottomRight(const ui::View& view) { return {view.frame().maxX(), view.frame().maxY()}; }
inline gfx::Point bottomLeft(const ui::View& view) { return {view.frame().x(), view.frame().maxY()}; }
inline gfx::Point topRight(const ui::View& view) { return {view.frame().maxX(), view.frame().y()}; }

// Moves the centre by the offset.
void moveBy(ui::View& view, gfx::Point offset);
// Multiplies width and height by the factor; the origin is kept.
void scaleBy(ui::View& view, double factor);
// Shrinks to the maximum keeping the aspect ratio and the origin: first to the maximum height
// when taller, then to the maximum width when at least as wide.
void fitInSize(ui::View& view, gfx::Size maximum);

}  // namespace UIView_ViewGeometry
