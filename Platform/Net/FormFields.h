#pragma once
// Fields of a request form, kept in the order they are sent. A name occurs once: setting it
// again replaces its value in place. Numbers become their decimal text.

#include <concepts>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace net {

struct FormValue {
    FormValue(std::string value) : text(std::move(value)) {}
    FormValue(const char* value) : text(value ? value : "") {}
    template <std::integral Number>
    FormValue(Number number) : text(std::to_string(number)) {}
    FormValue(double number);

    std::string text;
};

class FormFields {
public:
    using Field = std::pair<std::string, std::string>;

    FormFields() = default;
    FormFields(std::initializer_list<std::pair<std::string, FormValue>> fields);

    FormFields& set(const std::string& name, FormValue value);
    const std::string* find(const std::string& name) const;

    bool empty() const { return fields_.empty(); }
    size_t size() const { return fields_.size(); }
    std::vector<Field>::const_iterator begin() const { return fields_.begin(); }
    std::vector<Field>::const_iterator end() const { return fields_.end(); }

    // "name=value&..." with everything but letters, digits and "-._~" percent-escaped as UTF-8.
    std::string urlEncoded() const;

private:
    std::vector<Field> fields_;
};

// Percent-escapes every byte except letters, digits and "-._~".
std::string percentEscape(const std::string& text);

}  // namespace net
