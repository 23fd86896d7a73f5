/*
 * Reads nlohmann::json values leniently: each accessor switches on the stored type and converts,
 * falling back to an empty result. field looks up members and returns a shared static null when
 * the key is absent. parse feeds text through a SAX builder that forwards every event to the
 * library's own DOM builder but counts array and object nesting.
 */
#include "Platform/Foundation/Json.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "Platform/Foundation/Text.h"

namespace fnd::json {
namespace {

int64_t clampToInt64(double value) {
    if (std::isnan(value)) return 0;
    // The bound is 2^63, the first double past int64_t's range; casting a double at or beyond
    // either end is undefined, so both ends clamp.
    if (value >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    // The cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int64_t>(value);
}

// Builds the value as nlohmann's own parser does, and stops at the first array or object
// that would nest deeper than kMaxDepth. The parser itself keeps its nesting on the heap.
class DepthLimitedBuilder : public nlohmann::json_sax<Value> {
public:
    explicit DepthLimitedBuilder(Value& root) : dom_(root, /*allow_exceptions=*/false) {}

    // The DOM builder records its own errors; tooDeep_ marks a stop caused by nesting.
    bool failed() const { return tooDeep_ || dom_.is_errored(); }

    bool null() override { return dom_.null(); }
    bool boolean(bool value) override { return dom_.boolean(value); }
    bool number_integer(number_integer_t value) override { return dom_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) override { return dom_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) override { return dom_.number_float(value, text); }
    bool string(string_t& value) override { return dom_.string(value); }
    bool binary(binary_t& value) override { return dom_.binary(value); }
    // enter() runs first, so a level past the limit is refused before the DOM builder opens it.
    bool start_object(std::size_t elements) override { return enter() && dom_.start_object(elements); }
    bool key(string_t& value) override { return dom_.key(value); }
    bool end_object() override { return leave() && dom_.end_object(); }
    bool start_array(std::size_t elements) override { return enter() && dom_.start_array(elements); }
    bool end_array() override { return leave() && dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        return dom_.parse_error(position, token, error);
    }

private:
    bool enter() {
        // With kMaxDepth 128, 128 nested brackets pass and the 129th returns false, which ends
        // sax_parse.
        if (++depth_ <= kMaxDepth) return true;
        tooDeep_ = true;
        return false;
    }
    bool leave() {
        // Each end_* matches an earlier successful start_*, so depth_ is back at zero after valid
        // text.
        --depth_;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Value> dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

const Value& field(const Value& object, std::string_view key) {
    // A static null, so the returned reference stays valid after the call.
    static const Value null;
    if (!object.is_object()) return null;
    auto it = object.find(key);
    return it == object.end() ? null : *it;
}

std::string text(const Value& value) {
    switch (value.type()) {
    case Value::value_t::string: return value.get_ref<const std::string&>();
    case Value::value_t::number_integer: return std::to_string(value.get<int64_t>());
    case Value::value_t::number_unsigned: return std::to_string(value.get<uint64_t>());
    case Value::value_t::number_float: return fnd::text::numberText(value.get<double>());
    // Booleans read as "1" or "0", not "true" or "false".
    case Value::value_t::boolean: return value.get<bool>() ? "1" : "0";
    default: return {};
    }
}

int64_t integer(const Value& value) {
    switch (value.type()) {
    case Value::value_t::number_integer: return value.get<int64_t>();
    case Value::value_t::number_unsigned: {
        uint64_t u = value.get<uint64_t>();
        // Unsigned values above INT64_MAX clamp to it instead of wrapping to a negative number.
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                               : static_cast<int64_t>(u);
    }
    case Value::value_t::number_float: return clampToInt64(value.get<double>());
    case Value::value_t::boolean: return value.get<bool>() ? 1 : 0;
    case Value::value_t::string: return fnd::text::integerValue(value.get_ref<const std::string&>());
    default: return 0;
    }
}

double number(const Value& value) {
    switch (value.type()) {
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: return value.get<double>();
    case Value::value_t::boolean: return value.get<bool>() ? 1.0 : 0.0;
    case Value::value_t::string: return fnd::text::doubleValue(value.get_ref<const std::string&>());
    default: return 0.0;
    }
}

bool boolean(const Value& value) {
    switch (value.type()) {
    case Value::value_t::boolean: return value.get<bool>();
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    // Every numeric kind converts to double for the test, so only zero reads as false.
    case Value::value_t::number_float: return value.get<double>() != 0.0;
    case Value::value_t::string: return fnd::text::boolValue(value.get_ref<const std::string&>());
    default: return false;
    }
}

const Value& array(const Value& value) {
    // Shared static empties let the const overloads return a reference in every case.
    static const Value empty = Value::array();
    return value.is_array() ? value : empty;
}

const Value& object(const Value& value) {
    static const Value empty = Value::object();
    return value.is_object() ? value : empty;
}

// The rvalue overloads move a matching value out instead of copying it.
Value array(Value&& value) { return value.is_array() ? std::move(value) : Value::array(); }

Value object(Value&& value) { return value.is_object() ? std::move(value) : Value::object(); }

Value array(Value&& o, std::string_view key) {
    if (!o.is_object()) return Value::array();
    auto it = o.find(key);
    // Moves the member's value out of o, so o's entry no longer holds it afterwards.
    return it == o.end() ? Value::array() : array(std::move(*it));
}

Value object(Value&& o, std::string_view key) {
    if (!o.is_object()) return Value::object();
    auto it = o.find(key);
    return it == o.end() ? Value::object() : object(std::move(*it));
}

std::optional<Value> parse(std::string_view text) {
    Value parsed;
    DepthLimitedBuilder builder(parsed);
    bool ok = false;
    try {
        // sax_parse returns false on malformed text or when a callback returns false, as enter()
        // does past the limit.
        ok = Value::sax_parse(text, &builder);
    } catch (const Value::exception&) {
        ok = false;  // an object or array too large for the machine
    }
    // Either signal discards parsed, which may hold a partly built value.
    if (!ok || builder.failed()) return std::nullopt;
    return parsed;
}

std::optional<Value> parseObject(std::string_view text) {
    auto parsed = parse(text);
    // Valid JSON of another type, such as an array or a bare number, is refused too.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

}  // namespace fnd::json
