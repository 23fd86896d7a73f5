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
    int64_t asInt64() const {
        if (auto* number = std::get_if<int64_t>(&data_)) return *number;
        if (auto* number = std::get_if<double>(&data_)) return static_cast<int64_t>(*number);
        return 0;
    }
    double asDouble() const {
        if (auto* number = std::get_if<double>(&data_)) return *number;
        if (auto* number = std::get_if<int64_t>(&data_)) return static_cast<double>(*number);
        return 0;
    }
    bool asBool() const { return asInt64() != 0; }
    const std::string& asText() const {
        auto* text = std::get_if<std::string>(&data_);
        return text ? *text : emptyText();
    }
    const store::Blob& asBlob() const {
        auto* bytes = std::get_if<store::Blob>(&data_);
        return bytes ? *bytes : emptyBlob();
    }

    // Replace the value in place, without a temporary Value (a text already held keeps its
    // storage when the new one fits).
    void setNull() { data_.emplace<std::monostate>(); }
    void setInt64(int64_t number) { data_.emplace<int64_t>(number); }
    void setDouble(double number) { data_.emplace<double>(number); }
    void setText(std::string&& text) {
        if (auto* held = std::get_if<std::string>(&data_)) {
            *held = std::move(text);
        } else {
            data_.emplace<std::string>(std::move(text));
        }
    }
    void setText(std::string_view text) {
        if (auto* held = std::get_if<std::string>(&data_)) {
            held->assign(text);
        } else {
            data_.emplace<std::string>(text);
        }
    }
    void setBlob(store::Blob&& bytes) { data_.emplace<store::Blob>(std::move(bytes)); }
    void setBlob(const uint8_t* bytes, size_t size) { data_.emplace<store::Blob>(bytes, bytes + size); }

    bool operator==(const Value&) const = default;

private:
    static const std::string& emptyText();
    static const store::Blob& emptyBlob();
    std::variant<std::monostate, int64_t, double, std::string, store::Blob> data_;
};

// Orders two values as SQLite orders stored values: null, then numbers (by value), then text
// (byte by byte), then bytes. Negative, zero or positive.
int compareAsStored(const Value& lhs, const Value& rhs);

}  // namespace store
