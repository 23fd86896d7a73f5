/*
 * Lists installed fonts through fontconfig and checks names against that list before creating a
 * gfx::Font. Each call builds the whole list afresh, so isFontInstalled and fontNamed query
 * fontconfig every time.
 */
#include "Classes/Other/UIFont+Extend.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <set>
#include <vector>

namespace UIFont_Extend {
namespace {

struct InstalledFont {
    std::string family, fullName, postScriptName;
};

// The graphics layer draws every text in one family, so the installed list comes from
// fontconfig itself.
std::vector<InstalledFont> installedFonts()
{
    std::vector<InstalledFont> fonts;
    // An empty pattern matches every font, and the object set limits each result to the three name
    // properties.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME, nullptr);
    // A null config means fontconfig's current configuration. The returned set may be null, which
    // both the loop and the cleanup check.
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    auto text = [](FcPattern* font, const char* object) {
        FcChar8* value = nullptr;
        // Only the first value (index 0) of each property is read. A missing property gives an
        // empty name.
        return FcPatternGetString(font, object, 0, &value) == FcResultMatch ? std::string(reinterpret_cast<char*>(value))
                                                                            : std::string();
    };
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        fonts.push_back({text(font, FC_FAMILY), text(font, FC_FULLNAME), text(font, FC_POSTSCRIPT_NAME)});
    }
    // The names were copied into std::string first because the FcChar8 pointers belong to the set
    // being destroyed.
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return fonts;
}

}  // namespace

void showAllFonts(std::FILE* out)
{
    std::map<std::string, std::set<std::string>> families;
    for (const auto& font : installedFonts())
        families[font.family].insert(font.postScriptName.empty() ? font.fullName : font.postScriptName);
    for (const auto& [family, names] : families) {
        std::fprintf(out, "Family: %s \n", family.c_str());
        for (const auto& name : names) std::fprintf(out, "\tFont: %s \n", name.c_str());
    }
}

bool isFontInstalled(const std::string& name)
{
    for (const auto& font : installedFonts())
        if (font.family == name || font.fullName == name || font.postScriptName == name) return true;
    return false;
}

std::optional<gfx::Font> fontNamed(const std::string& name, double size)
{
    if (!isFontInstalled(name)) return std::nullopt;
    return gfx::Font::named(name, size);
}

}  // namespace UIFont_Extend
