/*
 * Draws a watermark over a copy of an image. The image is redrawn into a context of its own size
 * at screen scale, then the text or mark is drawn into a rectangle that rectWithRect places at one
 * of five positions. calWidth measures the text so that the same placement serves text.
 */
#include "Classes/Other/UIImage+Water.h"

#include "Platform/Graphics/DrawingContext.h"
#include "Platform/UI/Screen.h"

namespace UIImage_Water {

gfx::Rect rectWithRect(const gfx::Rect& rect, gfx::Size size, int direction, gfx::Point marginXY)
{
    // This is the room left over. It is negative when the item is larger than the rectangle, which
    // pushes the item past the left or top edge. For example, a 100×50 rectangle and a 30×10 item
    // at BottomRight give origin (70, 40); a margin of (-5, -5) makes it (65, 35).
    double spareX = rect.width() - size.width, spareY = rect.height() - size.height;
    gfx::Point origin;
    switch (direction) {
    case TopRight: origin = {spareX, 0}; break;
    case BottomLeft: origin = {0, spareY}; break;
    case BottomRight: origin = {spareX, spareY}; break;
    case Center: origin = {spareX / 2, spareY / 2}; break;
    // TopLeft and unknown directions both start at (0, 0).
    default: origin = {0, 0}; break;
    }
    return {{origin.x + marginXY.x, origin.y + marginXY.y}, size};
}

gfx::Rect calWidth(const std::string& text, const gfx::Font& font, int direction, const gfx::Rect& rect,
                   gfx::Point marginXY)
{
    return rectWithRect(rect, gfx::measureText(text, font), direction, marginXY);
}

gfx::Image waterWithText(const gfx::Image& image, const std::string& text, int direction, gfx::Color fontColor,
                         double fontPoint, gfx::Point marginXY)
{
    if (image.isNull()) return {};
    gfx::Rect bounds({0, 0}, image.size());
    // The screen's scale, not the image's own, sets the pixel density of the result.
    gfx::DrawingContext context(image.size(), ui::Screen::scale());
    context.drawImage(image, bounds);
    gfx::TextStyle style;
    style.font = gfx::Font::system(fontPoint);
    style.color = fontColor;
    context.drawText(text, calWidth(text, style.font, direction, bounds, marginXY), style);
    return context.image();
}

gfx::Image waterWithWaterImage(const gfx::Image& image, const gfx::Image& mark, int direction, gfx::Size waterSize,
                               gfx::Point marginXY)
{
    if (image.isNull()) return {};
    gfx::Rect bounds({0, 0}, image.size());
    gfx::DrawingContext context(image.size(), ui::Screen::scale());
    context.drawImage(image, bounds);
    // Only a size with both sides zero means the mark's own size; a size with a single zero side
    // is used as given. A null mark gives a zero size here and is skipped below, which leaves a
    // plain copy.
    if (waterSize.width == 0 && waterSize.height == 0) waterSize = mark.size();
    if (!mark.isNull()) context.drawImage(mark, rectWithRect(bounds, waterSize, direction, marginXY));
    return context.image();
}

}  // namespace UIImage_Water
