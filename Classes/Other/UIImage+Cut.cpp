/*
 * Produces round, cropped and rendered images. roundImage draws the image into a square of its
 * shorter side, clipped to a circle. cutWithFrame crops by a pixel rectangle. View and screen
 * captures render through ui::Renderer at the screen scale.
 */
#include "Classes/Other/UIImage+Cut.h"

#include <algorithm>

#include "Platform/Graphics/DrawingContext.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace UIImage_Cut {

gfx::Size sizeFromImage(const gfx::Image& image)
{
    double side = std::min(image.size().width, image.size().height);
    return {side, side};
}

gfx::Image roundImage(const gfx::Image& image)
{
    gfx::Size square = sizeFromImage(image);
    // A null image, or one with a zero side, gives a default-constructed image.
    if (image.isNull() || square.isEmpty()) return {};
    gfx::DrawingContext context(square, ui::Screen::scale());
    gfx::Rect bounds({0, 0}, square);
    context.clipToEllipse(bounds);
    // The whole image is drawn into the square bounds, so a 200 x 100 image yields a 100 x 100
    // result.
    context.drawImage(image, bounds);
    return context.image();
}

gfx::Image cutWithFrame(const gfx::Image& image, const gfx::Rect& pixelRect)
{
    // The crop rectangle is in pixels, and scale 1 makes the result's point size equal its pixel
    // size.
    return image.cropped(pixelRect).withScale(1);
}

gfx::Image cutFromView(const std::shared_ptr<ui::View>& view)
{
    if (!view) return {};
    return ui::Renderer::render(view, ui::Screen::scale());
}

gfx::Image cutScreen()
{
    // A null key window falls through to cutFromView's null check.
    std::shared_ptr<ui::View> window = ui::Application::shared().keyWindow();
    return cutFromView(window);
}

}  // namespace UIImage_Cut
