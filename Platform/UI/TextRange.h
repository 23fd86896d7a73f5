#pragma once
// A range of text in UTF-16 code units, as the editing delegates are told, and the helpers
// that map it onto UTF-8 text.

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

struct TextRange {
    size_t location = 0;
    size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

size_t utf16Length(const std::string& utf8);
// Byte offset of the UTF-16 position `units` (clamped to the text's end).
size_t utf8OffsetOfUtf16(const std::string& utf8, size_t units);
// `text` with `range` replaced by `replacement`.
std::string replaceUtf16Range(const std::string& text, TextRange range, const std::string& replacement);
// The text split into code points (what one key press types).
std::vector<std::string> codePoints(const std::string& utf8);

}  // namespace ui
