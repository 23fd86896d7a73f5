/*
 * Reads the emoji list and renders texts with it. read turns the property list into entries.
 * codesOf finds bracketed codes with one cached ICU expression and looks each up among the
 * entries. showFace sets the font over the whole text and puts an attachment over each match.
 * renderedHeight measures such a text by standing each picture in as one ideographic space.
 */
#include "Classes/Message/EmojiList.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include "Classes/Other/NSString+Help.h"
#include "Platform/Foundation/PropertyList.h"

std::string EmojiList::path() { return gfx::Image::resourcesDirectory() + "/emoticons.plist"; }

std::vector<EmojiEntry> EmojiList::read() {
    std::vector<EmojiEntry> entries;
    auto list = fnd::PropertyList::readFile(path());
    // A list that is missing or not an array gives no entries, and so does any item that is not a
    // dictionary or lacks string chs and png values.
    if (!list || !list->is_array()) return entries;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        auto chs = item.find("chs");
        auto png = item.find("png");
        if (chs == item.end() || png == item.end() || !chs->is_string() || !png->is_string()) continue;
        gfx::Image picture = gfx::Image::named(png->get<std::string>());
        // An empty code or a picture that cannot be loaded drops the entry, so every kept entry
        // has both.
        if (chs->get<std::string>().empty() || picture.isNull()) continue;
        entries.push_back({chs->get<std::string>(), picture});
    }
    return entries;
}

namespace {

struct Match {
    size_t start, length;  // bytes
    gfx::Image picture;
};

// The codes of the text with an entry, in text order. The expression runs over the UTF-8
// text itself, so its match positions are byte offsets: one pass, however many codes.
std::vector<Match> codesOf(const std::string& text, const std::vector<EmojiEntry>& entries) {
    std::vector<Match> matches;
    UErrorCode status = U_ZERO_ERROR;
    // Compiled on the first call and kept for the process. If compiling fails the pointer stays
    // null and every text gives no matches.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode compiled = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> p(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8("\\[[a-zA-Z0-9\\u4e00-\\u9fa5]+\\]"), UREGEX_CASE_INSENSITIVE, compiled));
        return U_SUCCESS(compiled) ? std::move(p) : nullptr;
    }();
    if (!pattern) return matches;
    UText* utf8 = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(status));
    if (U_SUCCESS(status)) matcher->reset(utf8);
    while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
        const auto start = static_cast<size_t>(matcher->start64(status));
        const auto end = static_cast<size_t>(matcher->end64(status));
        // A position past the text or an empty match ends the search instead of reading outside
        // the string.
        if (U_FAILURE(status) || end > text.size() || start >= end) break;
        const std::string_view code(text.data() + start, end - start);
        // Each entry with an equal code adds a match, so a code listed twice puts two attachments
        // over the same bytes.
        for (const auto& entry : entries)
            if (entry.chs == code) matches.push_back({start, end - start, entry.png});
    }
    // The matcher reads through the UText, so it is released before the UText is closed.
    matcher.reset();
    utext_close(utf8);
    return matches;
}

}  // namespace

ui::AttributedText EmojiList::showFace(const std::string& text, const gfx::Font& font) {
    return showFace(text, font, read());
}

ui::AttributedText EmojiList::showFace(const std::string& text, const gfx::Font& font,
                                       const std::vector<EmojiEntry>& entries) {
    ui::AttributedText rendered{text, {}};
    // An empty text comes back without even a font run.
    if (text.empty()) return rendered;
    rendered.addFont(0, text.size(), font);
    for (auto& match : codesOf(text, entries)) rendered.addAttachment(match.start, match.length, match.picture);
    return rendered;
}

double EmojiList::renderedHeight(const ui::AttributedText& rendered, const gfx::Font& font, gfx::Size bounds) {
    // Each picture stands in the text as one full-width character of the font.
    std::vector<ui::TextRun> pictures;
    for (const auto& run : rendered.runs)
        if (run.attachment) pictures.push_back(run);
    // Ordering by start lets the measured text be built in one forward pass with a single copy
    // cursor.
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    // Built in one pass: the text up to each picture, then its stand-in.
    std::string measured;
    measured.reserve(rendered.text.size());
    size_t copied = 0;
    for (const auto& picture : pictures) {
        // A picture reaching past the text, or starting inside one already replaced, is skipped
        // and stays as its code text. For example, a picture at start 0 with length 6 sets copied
        // to 6, so one starting at 3 is left out.
        if (picture.start < copied || picture.start + picture.length > rendered.text.size()) continue;
        measured.append(rendered.text, copied, picture.start - copied);
        // U+3000, the ideographic space, is one full-width character, so each picture counts as
        // about one CJK character of the font.
        measured += "\u3000";
        copied = picture.start + picture.length;
    }
    // The text after the last picture; npos copies to the end, or the whole text when there are no
    // pictures.
    measured.append(rendered.text, copied, std::string::npos);
    return NSString_Help::sizeWithFont(measured, font, bounds).height;
}
