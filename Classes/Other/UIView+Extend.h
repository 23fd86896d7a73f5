#pragma once
// Frame accessors and small appearance helpers on every view.

#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/View.h"

namespace UIView_Extend {

// Parts of the frame; each setter changes one part and keeps the others.
inline double x(const ui::View& view) { return view.frame().x(); }
inline double y(const ui::View& view) { return view.frame().y(); }
inline double width(const ui::View& view) { return view.frame().width(); }
inline double height(const ui::View& view) { return view.frame().height(); }
inline gfx::Size size(const ui::View& view) { return view.frame().size; }
inline gfx::Point origin(const ui::View& view) { return view.frame().origin; }
void setX(ui::View& view, double value);
void setY(ui::View& view, double value);
void setWidth(ui::View& view, double value);
void setHeight(ui::View& view, double value);
void setSize(ui::View& view, gfx::Size value);
void setOrigin(ui::View& view, gfx::Point value);

// Rounds the corners by the value, or by half the width when the value is 0 or less, and
// clips to the bounds. Reading it always answers 0.
void setRadius(ui::View& view, double radius);
inline double radius(const ui::View&) { return 0; }

// Declared without storage: reading answers nothing, setting does nothing.
inline std::optional<gfx::Color> bottomBorderColor(const ui::View&) { return std::nullopt; }
inline void setBottomBorderColor(ui::View&, const gfx::Color&) {}

void setBorder(ui::View& view, const gfx::Color& color, double width);
inline void debug(ui::View& view, const gfx::Color& color, double width) { setBorder(view, color, width); }

void addSubviewsWithArray(ui::View& view, const std::vector<std::shared_ptr<ui::View>>& subviews);
// Removes each view from its superview, later on the main loop.
void removeViews(const std::vector<std::shared_ptr<ui::View>>& views);

// Adds a line of the colour and thickness: 0 along the top edge, 1 along the left edge,
// 2 along the bottom edge, 3 a full-height line whose left side lies at the view's width.
// It is placed for the view's size at the time of the call; other types add nothing.
std::shared_ptr<ui::View> addSingleBorder(ui::View& view, int type, const gfx::Color& color, double thickness);

// Interface files. A view class whose screens lay it out in an interface file registers,
// under the class's name, what loading that file builds (its top-level views, in order).
using XIBContents = std::function<std::vector<std::shared_ptr<ui::View>>()>;
void registerXIB(const std::string& name, XIBContents contents);
// The first top-level view of the interface file named after the class; null when the file
// is missing or holds nothing.
std::shared_ptr<ui::View> viewFromXIB(const std::string& className);
template <class T>
std::shared_ptr<T> viewFromXIB(const std::string& className)
{
    return std::dynamic_pointer_cast<T>(viewFromXIB(className));
}

}  // namespace UIView_Extend
