#pragma once
// The emoji list: the property list "emoticons.plist" among the app's resources, an array of
// entries, each a code ("chs": a name between square brackets, such as "[微笑]") and its picture
// ("png": the name of a picture among the resources). Read afresh each time it is asked for;
// a missing or unreadable list is empty, and an entry without a code or a picture is left out.

#include <string>
#include <vector>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/AttributedText.h"

struct EmojiEntry {
    std::string chs;
    gfx::Image png;
};

class EmojiList {
public:
    static std::vector<EmojiEntry> read();
    static std::string path();

    // The emoji-code renderer: the text in the font, each bracketed code ("[" one or more
    // ASCII letters, digits or CJK ideographs U+4E00 to U+9FA5 "]", letters in any case)
    // that the list has replaced by its picture. Codes without an entry stay text.
    static ui::AttributedText showFace(const std::string& text, const gfx::Font& font);
    // The same with a list read before (a screen that renders many texts reads it once).
    static ui::AttributedText showFace(const std::string& text, const gfx::Font& font,
                                       const std::vector<EmojiEntry>& entries);
    // The height of such a text within the width and height, measured from the line-fragment
    // origin; each picture takes the room of one character of the font.
    static double renderedHeight(const ui::AttributedText& rendered, const gfx::Font& font, gfx::Size bounds);
};
