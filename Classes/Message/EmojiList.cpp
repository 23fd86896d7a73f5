#include "Classes/Message/EmojiList.h"

#include <algorithm>
#include <memory>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "Classes/Other/NSString+Help.h"
#include "Platform/Foundation/PropertyList.h"

std::string EmojiList::path() { return gfx::Image::resourcesDirectory() + "/emoticons.plist"; }

std::vector<EmojiEntry> EmojiList::read() {
    std::vector<EmojiEntry> entries;
    auto list = fnd::PropertyList::readFile(path());
    if (!list || !list->is_array()) return entries;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        auto chs = item.find("chs");
        auto png = item.find("png");
        if (chs == item.end() || png == item.end() || !chs->is_string() || !png->is_string()) continue;
        gfx::Image picture = gfx::Image::named(png->get<std::string>());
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

// Byte offset in the UTF-8 text of a UTF-16 index.
size_t byteOffset(const icu::UnicodeString& text, int32_t index) {
    std::string prefix;
    text.tempSubString(0, index).toUTF8String(prefix);
    return prefix.size();
}

std::vector<Match> codesOf(const std::string& text, const std::vector<EmojiEntry>& entries) {
    std::vector<Match> matches;
    UErrorCode status = U_ZERO_ERROR;
    static const icu::UnicodeString pattern = icu::UnicodeString::fromUTF8("\\[[a-zA-Z0-9\\u4e00-\\u9fa5]+\\]");
    const icu::UnicodeString unicodeText = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::RegexMatcher> matcher(new icu::RegexMatcher(pattern, unicodeText, UREGEX_CASE_INSENSITIVE, status));
    if (U_FAILURE(status)) return matches;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status), end = matcher->end(status);
        std::string code;
        unicodeText.tempSubString(start, end - start).toUTF8String(code);
        for (const auto& entry : entries)
            if (entry.chs == code) matches.push_back({byteOffset(unicodeText, start), code.size(), entry.png});
    }
    return matches;
}

}  // namespace

ui::AttributedText EmojiList::showFace(const std::string& text, const gfx::Font& font) {
    return showFace(text, font, read());
}

ui::AttributedText EmojiList::showFace(const std::string& text, const gfx::Font& font,
                                       const std::vector<EmojiEntry>& entries) {
    ui::AttributedText rendered{text, {}};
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
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.start > b.start; });
    std::string measured = rendered.text;
    for (const auto& picture : pictures)
        if (picture.start + picture.length <= measured.size()) measured.replace(picture.start, picture.length, "\u3000");
    return NSString_Help::sizeWithFont(measured, font, bounds).height;
}
