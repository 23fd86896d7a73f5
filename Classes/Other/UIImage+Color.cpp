/*
 * Draws images through gfx::DrawingContext at the screen's scale: a solid colour fill, and a tint
 * made by drawing the image over a colour fill.
 */
#include "Classes/Other/UIImage+Color.h"

#include "Platform/UI/Screen.h"

namespace UIImage_Color {

gfx::Image imageFromContextWithColor(gfx::Color color, gfx::Size size)
{
    gfx::DrawingContext context(size, ui::Screen::scale());
    context.setFillColor(color);
    context.fillRect({{0, 0}, size});
    return context.image();
}

gfx::Image imageWithTintColor(const gfx::Image& image, gfx::Color color, gfx::BlendMode mode)
{
    // A null image gives a default-constructed image.
    if (image.isNull()) return {};
    gfx::Rect bounds({0, 0}, image.size());
    gfx::DrawingContext context(image.size(), ui::Screen::scale());
    context.setFillColor(color);
    context.fillRect(bounds);
    context.setBlendMode(mode);
    context.drawImage(image, bounds);
    // Destination-in keeps the drawn result only where the image is opaque, so the colour fill
    // does not spill outside the image's shape. When mode is already DestinationIn, the first draw
    // has done this.
    if (mode != gfx::BlendMode::DestinationIn) {
        context.setBlendMode(gfx::BlendMode::DestinationIn);
        context.drawImage(image, bounds);
    }
    return context.image();
}

}  // namespace UIImage_Color
