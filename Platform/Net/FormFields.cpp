/*
 * Builds the ordered, name-unique fields of a request and turns them into
 * application/x-www-form-urlencoded text. set() keeps the first position of a name, and
 * urlEncoded() escapes both names and values with percentEscape().
 */
#include "Platform/Net/FormFields.h"

#include <charconv>

namespace net {

FormValue::FormValue(double number) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    // With to_chars the shortest text reads back as the same number: 0.5 gives "0.5". If the
    // conversion fails the text is empty.
    text.assign(buffer, error == std::errc() ? end : buffer);
}

FormFields::FormFields(std::initializer_list<std::pair<std::string, FormValue>> fields) {
    for (const auto& [name, value] : fields) set(name, value);
}

FormFields& FormFields::set(const std::string& name, FormValue value) {
    // A linear search: replacing a value leaves the field where it first appeared.
    for (auto& field : fields_) {
        if (field.first == name) {
            field.second = std::move(value.text);
            return *this;
        }
    }
    fields_.emplace_back(name, std::move(value.text));
    return *this;
}

const std::string* FormFields::find(const std::string& name) const {
    for (const auto& field : fields_) {
        if (field.first == name) return &field.second;
    }
    return nullptr;
}

std::string FormFields::urlEncoded() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // Fields joined by '&': {a:"1", b:"x y"} gives "a=1&b=x%20y".
        if (!body.empty()) body += '&';
        body += percentEscape(name);
        body += '=';
        body += percentEscape(value);
    }
    return body;
}

std::string percentEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    // Works on bytes, so each byte of a multibyte character is escaped on its own: a space gives
    // "%20", and "é" (UTF-8 C3 A9) gives "%C3%A9".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 0x0F];
        }
    }
    return escaped;
}

}  // namespace net
