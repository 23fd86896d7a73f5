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
// The text split into code points.
std::vector<std::string> codePoints(const std::string& utf8);
// The text as a keyboard or an input method puts it in, one key press at a time: a code point
// each, but a line break of CR and LF together as one.
std::vector<std::string> keyPresses(const std::string& utf8);
// UTF-16 position of the byte offset `bytes` (clamped to the text's end).
size_t utf16OffsetOfUtf8(const std::string& utf8, size_t bytes);

// The character boundaries (what a person sees as one character: a Chinese character, an emoji
// with its modifiers) around the UTF-16 position `location`: the one before it and the one after
// it, clamped to the text's start and end.
size_t previousCharacterBoundary(const std::string& utf8, size_t location);
size_t nextCharacterBoundary(const std::string& utf8, size_t location);
// The whole character before and after `location` (empty at the text's start and end).
TextRange characterBefore(const std::string& utf8, size_t location);
TextRange characterAfter(const std::string& utf8, size_t location);
// `location` moved back onto a character boundary (itself when it is one).
size_t characterBoundaryAtOrBefore(const std::string& utf8, size_t location);

}  // namespace ui
