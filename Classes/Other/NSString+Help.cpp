/*
 * Gives the current UNIX time as text, and measures text by turning a height limit into a line
 * count for gfx::measureText.
 */
#include "Classes/Other/NSString+Help.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "Platform/Foundation/Date.h"

namespace NSString_Help {

std::string getUnixTime()
{
    return std::to_string(static_cast<int64_t>(std::trunc(fnd::Date::now().timeIntervalSince1970())));
}

gfx::Size sizeWithText(const std::string& text, const gfx::Font& font, gfx::Size maxSize)
{
    int maxLines = 0;
    // The height becomes a line limit only when it is finite and the count fits an int; otherwise
    // maxLines stays 0. A height of 50 with a line height of 20 gives 2 lines.
    if (std::isfinite(maxSize.height) && maxSize.height < std::numeric_limits<int>::max() * font.lineHeight()) {
        maxLines = std::max(1, static_cast<int>(std::floor(maxSize.height / font.lineHeight())));
    }
    // A width of zero or less measures without a width limit.
    double maxWidth = maxSize.width > 0 ? maxSize.width : std::numeric_limits<double>::infinity();
    return gfx::measureText(text, font, maxWidth, maxLines);
}

}  // namespace NSString_Help
