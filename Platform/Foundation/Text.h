#pragma once
// Text helpers. Text is UTF-8 everywhere; where the screens count characters they count
// UTF-16 code units, as the phone does (an emoji outside the BMP counts 2, a CJK
// character 1), and these helpers do the same.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fnd::text {

// Number of UTF-16 code units of the text (a malformed byte counts as one unit).
size_t utf16Length(std::string_view text);

// The characters whose UTF-16 units lie wholly inside [start, start + length). A surrogate
// pair cut by either bound is left out, never split. Out-of-range bounds are clamped.
std::string utf16Substring(std::string_view text, size_t start, size_t length = std::string::npos);
inline std::string utf16Prefix(std::string_view text, size_t length) { return utf16Substring(text, 0, length); }
// The text cut to at most `maxBytes` bytes, never inside a character: a UTF-8 sequence cut by
// the bound is left out whole.
std::string utf8Prefix(std::string_view text, size_t maxBytes);

// Removes whitespace and line breaks (Unicode spaces such as U+3000 included) at both ends.
std::string trim(std::string_view text);

// Case of ASCII letters only; every other byte is kept.
std::string toLowerASCII(std::string_view text);
std::string toUpperASCII(std::string_view text);

// Percent-encodes everything but A-Z a-z 0-9 "-._~" (a blank becomes "%20"); safe for form
// bodies and for URL query values alike.
std::string percentEncode(std::string_view text);
// Decodes "%XX" sequences; with `plusIsSpace`, "+" becomes a blank (form bodies).
std::string percentDecode(std::string_view text, bool plusIsSpace = false);
// "name=value&..." with both sides percent-encoded, in the map's (name) order.
std::string formBody(const std::map<std::string, std::string>& fields);

// Splits at every occurrence of `separator` ("a,,b" -> "a", "", "b"; "" -> one empty part).
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// A number as the phone writes it: 12 -> "12", 3.5 -> "3.5", 0.1 -> "0.1" (shortest form).
std::string numberText(double value);
std::string numberText(int64_t value);
inline std::string numberText(int value) { return numberText(static_cast<int64_t>(value)); }

// Reading numbers out of text as the phone does: leading blanks and a sign are accepted,
// reading stops at the first character that does not fit, no number gives 0.
int64_t integerValue(std::string_view text);
double doubleValue(std::string_view text);
// True when the text starts (after blanks, a sign and zeros) with Y, y, T, t or a digit 1-9.
bool boolValue(std::string_view text);

}  // namespace fnd::text
