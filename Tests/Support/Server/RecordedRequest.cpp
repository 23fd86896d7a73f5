/*
 * Decodes url-encoded text into `Fields`, which keeps the pairs as an ordered list so that
 * repeated names all stay. `at`, `contains` and `names` scan the list in order, and `at` returns
 * the first match.
 */
#include "Tests/Support/Server/RecordedRequest.h"

#include <stdexcept>

namespace support {

namespace {

// Returns -1 for any character that is not a hex digit; the caller treats that as "do not decode".
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A `%` that is not followed by two hex digits is kept literally, so `%zz` stays `%zz`. Each
// escape adds one byte, so a multi-byte character is rebuilt byte by byte.
std::string decodeComponent(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

}  // namespace

const std::string& Fields::at(const std::string& name) const {
    for (const auto& field : fields_) {
        if (field.first == name) return field.second;
    }
    throw std::out_of_range("no field \"" + name + "\"");
}

bool Fields::contains(const std::string& name) const {
    for (const auto& field : fields_) {
        if (field.first == name) return true;
    }
    return false;
}

std::vector<std::string> Fields::names() const {
    std::vector<std::string> names;
    for (const auto& field : fields_) names.push_back(field.first);
    return names;
}

// Empty pairs, such as the ones from `a=1&&b=2` or a trailing `&`, are skipped. A pair without `=`
// gets an empty value. The split is at the first `=`, so `a=b=c` gives `a` the value `b=c`.
Fields Fields::parseUrlEncoded(const std::string& text) {
    Fields fields;
    size_t start = 0;
    // Using `<=` lets the text after the last `&` be read; `start = size + 1` then ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            size_t equals = pair.find('=');
            if (equals == std::string::npos) {
                fields.add(decodeComponent(pair), "");
            } else {
                fields.add(decodeComponent(pair.substr(0, equals)), decodeComponent(pair.substr(equals + 1)));
            }
        }
        start = end + 1;
    }
    return fields;
}

}  // namespace support
