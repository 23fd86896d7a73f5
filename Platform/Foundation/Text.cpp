/*
 * Provides UTF-8 text helpers that count and cut in UTF-16 code units, plus percent coding,
 * splitting and forgiving number and flag parsing. ICU's UTF-8 macros step through code points.
 * The UTF-16 functions share one private walker that reports each code point's byte range and unit
 * count. The number readers share a skipper for leading ASCII blanks. Each function is stateless
 * and returns a new value.
 */
#include "Platform/Foundation/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace fnd::text {
namespace {

// Walks the UTF-8 text one code point at a time: calls visit(byteStart, byteEnd, units).
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        // U8_NEXT moves i past one code point, or past malformed bytes with c negative, so the
        // loop always makes progress.
        U8_NEXT(bytes, i, length, c);
        // Example: "a" and a three-byte CJK character each count 1 unit; a four-byte emoji counts
        // 2.
        size_t units = (c > 0xFFFF) ? 2 : 1;  // malformed input (c < 0) counts as one unit
        if (!visit(static_cast<size_t>(start), static_cast<size_t>(i), units)) return;
    }
}

bool isWhitespaceOrNewline(UChar32 c) {
    // ICU classes these ASCII controls and NEL as controls, not separators, so they are matched
    // directly.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85) return true;
    int8_t type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

std::string_view skipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    return text.substr(i);
}

}  // namespace

size_t utf16Length(std::string_view text) {
    size_t total = 0;
    forEachCodePoint(text, [&](size_t, size_t, size_t units) {
        total += units;
        return true;
    });
    return total;
}

std::string utf16Substring(std::string_view text, size_t start, size_t length) {
    // Saturates instead of wrapping, so the default npos length means "to the end".
    size_t end = (length > std::numeric_limits<size_t>::max() - start) ? std::numeric_limits<size_t>::max()
                                                                       : start + length;
    size_t unit = 0;
    size_t firstByte = std::string::npos, lastByte = 0;
    forEachCodePoint(text, [&](size_t byteStart, size_t byteEnd, size_t units) {
        if (unit >= end) return false;
        // A code point is kept only if all its units fit. Example: "a😀b" has units a=0, emoji 1-2,
        // b=3. With start 0 and length 2, the emoji would end at 3, past 2, so only "a" is
        // returned.
        if (unit >= start && unit + units <= end) {
            if (firstByte == std::string::npos) firstByte = byteStart;
            // Kept code points are contiguous, so the first and last byte bound a single slice.
            lastByte = byteEnd;
        }
        unit += units;
        return true;
    });
    // If nothing fits, such as a start past the end or a zero length, the result is empty.
    if (firstByte == std::string::npos) return {};
    return std::string(text.substr(firstByte, lastByte - firstByte));
}

std::string utf8Prefix(std::string_view text, size_t maxBytes) {
    if (maxBytes >= text.size()) return std::string(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto end = static_cast<int32_t>(maxBytes);
    // When maxBytes lands on a continuation byte, end moves back to the lead byte and the whole
    // character is dropped. Example: "aé" is 3 bytes; utf8Prefix(..., 2) moves back to 1 and gives
    // "a".
    U8_SET_CP_START(bytes, 0, end);  // back to the start of the character the bound falls in
    return std::string(text.substr(0, static_cast<size_t>(end)));
}

std::string trim(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        // Also stops at malformed bytes, so invalid sequences are never trimmed.
        if (c < 0 || !isWhitespaceOrNewline(c)) break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        // U8_PREV steps back one code point, mirroring the forward scan. The loop bound keeps the
        // two scans from crossing.
        U8_PREV(bytes, 0, previous, c);
        if (c < 0 || !isWhitespaceOrNewline(c)) break;
        end = previous;
    }
    return std::string(text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

std::string toLowerASCII(std::string_view text) {
    std::string out(text);
    for (char& c : out) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string toUpperASCII(std::string_view text) {
    std::string out(text);
    for (char& c : out) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string percentEncode(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // Each byte becomes upper-case hex from its high and low nibble, so a multibyte UTF-8
            // character turns into one escape per byte.
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0xF]);
        }
    }
    return out;
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Needs two hex digits after "%"; "%G1" or a trailing "%4" is copied through unchanged.
        if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(text[i + 1]) << 4 | hex(text[i + 2])));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string formBody(const std::map<std::string, std::string>& fields) {
    std::string body;
    // std::map iterates in key order, so equal field sets give the same body.
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body.push_back('&');
        body += percentEncode(name);
        body.push_back('=');
        body += percentEncode(value);
    }
    return body;
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    // An empty separator would match everywhere, so the whole text comes back as one part instead.
    if (separator.empty()) return {std::string(text)};
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(separator, from);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    // The rest after the last separator is always added, so "a," gives "a" and "".
    parts.emplace_back(text.substr(from));
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    return join(split(text, from), to);
}

std::string numberText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Whole values under 9e18 in magnitude print as integers, so 1e15 gives "1000000000000000"
    // instead of exponent form. The bound keeps the int64 cast in range.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e18) {
        return std::to_string(static_cast<int64_t>(value));
    }
    char buffer[64];
    // to_chars with no precision gives the shortest text that reads back to the same double.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string numberText(int64_t value) { return std::to_string(value); }

int64_t integerValue(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    uint64_t magnitude = 0;
    // A negative number may reach one more than INT64_MAX in magnitude, so INT64_MIN can be read.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const uint64_t digit = uint64_t(c - '0');
        // Saturate, as the phone does, before the next digit could wrap the magnitude.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negating limit as int64 would overflow, so the saturated negative case returns INT64_MIN
    // directly.
    if (negative) return magnitude == limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    return int64_t(magnitude);
}

double doubleValue(std::string_view text) {
    text = skipBlanks(text);
    // from_chars rejects a leading "+", so it is dropped here; it reads "-" itself.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Overflow such as "1e999" and text with no number such as "abc" both give 0.
    if (result.ec == std::errc::result_out_of_range) return 0;
    if (result.ec != std::errc()) return 0;
    // "inf" and "nan" parse but are not finite, so they also give 0.
    return std::isfinite(value) ? value : 0;
}

bool boolValue(std::string_view text) {
    text = skipBlanks(text);
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    while (!text.empty() && text[0] == '0') text.remove_prefix(1);
    if (text.empty()) return false;
    char c = text[0];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace fnd::text
