#pragma once
// One SQL value: null, 64-bit integer, double, text or bytes. Booleans are stored as 0/1
// and dates as seconds since 1970 (double).

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/Foundation/Date.h"

namespace store {

using Blob = std::vector<uint8_t>;

class Value {
public:
    enum class Kind { Null, Int64, Double, Text, Blob };

    Value() = default;
    Value(std::nullptr_t) {}
    template <std::integral T>
    Value(T number) : data_(static_cast<int64_t>(number)) {}
    template <std::floating_point T>
    Value(T number) : data_(static_cast<double>(number)) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(std::string_view text) : data_(std::string(text)) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(store::Blob bytes) : data_(std::move(bytes)) {}
    Value(fnd::Date date) : data_(date.timeIntervalSince1970()) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Readers convert where the conversion is obvious (integer <-> double); otherwise a null
    // or a value of another kind reads as 0, "" or empty bytes.
    int64_t asInt64() const;
    double asDouble() const;
    bool asBool() const { return asInt64() != 0; }
    const std::string& asText() const;
    const store::Blob& asBlob() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, int64_t, double, std::string, store::Blob> data_;
};

}  // namespace store
