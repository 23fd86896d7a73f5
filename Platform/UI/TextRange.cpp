#include "Platform/UI/TextRange.h"

#include <algorithm>

namespace ui {

namespace {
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
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

size_t utf8OffsetOfUtf16(const std::string& utf8, size_t units) {
    size_t i = 0, seen = 0;
    while (i < utf8.size() && seen < units) {
        size_t n = sequenceLength(static_cast<unsigned char>(utf8[i]));
        seen += n == 4 ? 2 : 1;
        i += n;
    }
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
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace ui
