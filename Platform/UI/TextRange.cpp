/*
 * Maps UTF-16 positions, which the editing delegates count in, onto UTF-8 bytes by reading each
 * lead byte, and finds the boundaries of whole characters with ICU's grapheme break iterator. A
 * four-byte sequence counts as two UTF-16 units and every other sequence or stray byte as one, so
 * offsets agree with ICU's UTF-16 indices. Each boundary helper converts the whole text to an ICU
 * string on each call. When ICU fails or finds no boundary, the position it was given comes back
 * clamped to the text's length.
 */
#include "Platform/UI/TextRange.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace ui {

namespace {
// The lead byte's top bits give the sequence length: 110xxxxx is 2 and 1110xxxx is 3, so 0xE4 >> 4
// == 0xE gives 3; 11110xxx is 4.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;  // a stray byte counts as one unit
}
}  // namespace

size_t utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = sequenceLength(static_cast<unsigned char>(utf8[i]));
        // For "aé😀": a is 1 byte and 1 unit, é is 2 bytes and 1 unit, 😀 is 4 bytes and 2 units (a
        // surrogate pair), 4 units in all.
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

size_t utf8OffsetOfUtf16(const std::string& utf8, size_t units) {
    size_t i = 0, seen = 0;
    // A position inside a surrogate pair lands after the whole sequence: on "😀", units 1 gives
    // seen 2 and byte 4.
    while (i < utf8.size() && seen < units) {
        size_t n = sequenceLength(static_cast<unsigned char>(utf8[i]));
        seen += n == 4 ? 2 : 1;
        i += n;
    }
    // A sequence cut short at the end would step past the text, so the result is clamped to its
    // size.
    return std::min(i, utf8.size());
}

std::string replaceUtf16Range(const std::string& text, TextRange range, const std::string& replacement) {
    size_t from = utf8OffsetOfUtf16(text, range.location);
    size_t to = utf8OffsetOfUtf16(text, range.location + range.length);
    return text.substr(0, from) + replacement + text.substr(to);
}

std::vector<std::string> codePoints(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        // The length is capped so that a truncated last sequence yields the bytes that remain.
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<std::string> keyPresses(const std::string& utf8) {
    std::vector<std::string> keys;
    for (std::string& point : codePoints(utf8)) {
        // An LF right after a CR joins it, so the pair is one key press; an LF after anything else
        // stays its own.
        if (point == "\n" && !keys.empty() && keys.back() == "\r") keys.back() += point;
        else keys.push_back(std::move(point));
    }
    return keys;
}

size_t utf16OffsetOfUtf8(const std::string& utf8, size_t bytes) {
    return utf16Length(utf8.substr(0, std::min(bytes, utf8.size())));
}

namespace {

// ICU's grapheme clusters over the text; its offsets are UTF-16 units, as ours.
template <typename Step>
size_t characterBoundary(const std::string& utf8, size_t location, Step step) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    const auto length = static_cast<size_t>(text.length());
    // ICU's UTF-16 length bounds the position, so a position past the end acts as the end.
    location = std::min(location, length);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) return location;
    characters->setText(text);
    const int32_t found = step(*characters, static_cast<int32_t>(location));
    // DONE means there is no boundary before the start or after the end, and the position itself
    // is answered.
    return found == icu::BreakIterator::DONE ? location : static_cast<size_t>(found);
}

}  // namespace

size_t previousCharacterBoundary(const std::string& utf8, size_t location) {
    return characterBoundary(utf8, location, [](icu::BreakIterator& it, int32_t at) { return it.preceding(at); });
}

size_t nextCharacterBoundary(const std::string& utf8, size_t location) {
    return characterBoundary(utf8, location, [](icu::BreakIterator& it, int32_t at) { return it.following(at); });
}

TextRange characterBefore(const std::string& utf8, size_t location) {
    location = std::min(location, utf16Length(utf8));
    const size_t start = previousCharacterBoundary(utf8, location);
    // For "a😀" at 3, the boundary before is 1, giving {1, 2}; at 0 it gives {0, 0}.
    return {start, std::max(location, start) - start};
}

TextRange characterAfter(const std::string& utf8, size_t location) {
    location = std::min(location, utf16Length(utf8));
    return {location, nextCharacterBoundary(utf8, location) - location};
}

size_t characterBoundaryAtOrBefore(const std::string& utf8, size_t location) {
    return characterBoundary(utf8, location, [](icu::BreakIterator& it, int32_t at) {
        // A position that is already a boundary stays as it is; only a position inside a character
        // moves back.
        return it.isBoundary(at) ? at : it.preceding(at);
    });
}

}  // namespace ui
