#pragma once
// Installed fonts: listing them, and the few named fonts the toolbox offers.

#include <cstdio>
#include <optional>
#include <string>

#include "Platform/Graphics/Font.h"

namespace UIFont_Extend {

// Every installed family and its fonts: "Family: %s \n", then "\tFont: %s \n" for each.
void showAllFonts(std::FILE* out = stdout);

// True when a font of that family, full name or PostScript name is installed.
bool isFontInstalled(const std::string& name);
// The named font in that size; nothing when it is not installed.
std::optional<gfx::Font> fontNamed(const std::string& name, double size);

inline std::optional<gfx::Font> songTypefaceFontOfSize(double size) { return fontNamed("经典宋体简", size); }
inline std::optional<gfx::Font> microsoftYaHeiFontOfSize(double size) { return fontNamed("MicrosoftYaHei", size); }
inline std::optional<gfx::Font> boldMicrosoftYaHeiFontOfSize(double size) { return fontNamed("MicrosoftYaHei-Bold", size); }
inline std::optional<gfx::Font> customFontNamedDroidSansFallbackWithFontOfSize(double size)
{
    return fontNamed("DroidSansFallback", size);
}

}  // namespace UIFont_Extend
