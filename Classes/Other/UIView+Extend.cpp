/*
 * The frame helpers read the frame, change one part and set it back whole. The other helpers
 * adjust corners, borders and subviews, or build views from registered interface-file builders.
 * The builders sit in a static map that registerXIB fills and viewFromXIB reads, so a class must
 * be registered before its view is requested.
 */
#include "Classes/Other/UIView+Extend.h"

#include <map>

#include "Platform/Foundation/RunLoop.h"

namespace UIView_Extend {

void setX(ui::View& view, double value)
{
    auto frame = view.frame();
    frame.origin.x = value;
    view.setFrame(frame);
}

void setY(ui::View& view, double value)
{
    auto frame = view.frame();
    frame.origin.y = value;
    view.setFrame(frame);
}

void setWidth(ui::View& view, double value)
{
    auto frame = view.frame();
    frame.size.width = value;
    view.setFrame(frame);
}

void setHeight(ui::View& view, double value)
{
    auto frame = view.frame();
    frame.size.height = value;
    view.setFrame(frame);
}

void setSize(ui::View& view, gfx::Size value)
{
    view.setFrame({view.frame().origin, value});
}

void setOrigin(ui::View& view, gfx::Point value)
{
    view.setFrame({value, view.frame().size});
}

void setRadius(ui::View& view, double radius)
{
    // The width is read at the time of the call, so a view resized later keeps the old radius. For
    // example, a radius of 0 on an 80-wide view gives 40.
    view.setCornerRadius(radius > 0 ? radius : width(view) / 2);
    view.setClipsToBounds(true);
}

void setBorder(ui::View& view, const gfx::Color& color, double width)
{
    view.setBorderColor(color);
    view.setBorderWidth(width);
}

void addSubviewsWithArray(ui::View& view, const std::vector<std::shared_ptr<ui::View>>& subviews)
{
    for (const auto& subview : subviews) view.addSubview(subview);
}

void removeViews(const std::vector<std::shared_ptr<ui::View>>& views)
{
    // The vector is copied into the task, so the views stay alive until the main loop runs it;
    // null entries are skipped.
    fnd::RunLoop::main().post([views] {
        for (const auto& view : views)
            if (view) view->removeFromSuperview();
    });
}

std::shared_ptr<ui::View> addSingleBorder(ui::View& view, int type, const gfx::Color& color, double thickness)
{
    const double w = width(view), h = height(view);
    gfx::Rect frame;
    switch (type) {
    case 0: frame = {0, 0, w, thickness}; break;
    case 1: frame = {0, 0, thickness, h}; break;
    case 2: frame = {0, h - thickness, w, thickness}; break;
    // Type 3 starts at x = w, just past the view's own width, so a view that clips to its bounds
    // hides this line.
    case 3: frame = {w, 0, thickness, h}; break;
    // Unknown types return null and add nothing.
    default: return nullptr;
    }
    auto line = ui::View::create(frame);
    line->setBackgroundColor(color);
    view.addSubview(line);
    return line;
}

namespace {
std::map<std::string, XIBContents>& interfaceFiles()
{
    static std::map<std::string, XIBContents> files;  // the main loop's only
    return files;
}
}  // namespace

void registerXIB(const std::string& name, XIBContents contents)
{
    // Registering a name again replaces its builder.
    interfaceFiles()[name] = std::move(contents);
}

std::shared_ptr<ui::View> viewFromXIB(const std::string& className)
{
    auto file = interfaceFiles().find(className);
    // An empty std::function counts as a missing file as well.
    if (file == interfaceFiles().end() || !file->second) return nullptr;
    // The builder runs on every call; only the first view it returns is used and the rest are
    // dropped.
    auto topLevel = file->second();
    return topLevel.empty() ? nullptr : topLevel.front();
}

}  // namespace UIView_Extend
