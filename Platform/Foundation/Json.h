#pragma once
// Null-safe reading of JSON replies. Nothing here throws. A JSON null, a missing key or a
// value of the wrong type gives the empty value ("" / 0 / false / [] / {}); a number read as
// text gives its decimal form (12 -> "12", 3.5 -> "3.5"); numeric text read as a number
// gives its value ("99" -> 99), as the phone's number and text types convert.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fnd::json {

using Value = nlohmann::json;

// The member `key` of an object; a null value when `object` is no object or lacks the key.
const Value& field(const Value& object, std::string_view key);

std::string text(const Value& value);
int64_t integer(const Value& value);  // doubles are truncated toward zero
double number(const Value& value);
bool boolean(const Value& value);     // numbers: non-zero; text: "YES", "true", "1"... as the phone reads it
// The value when it is an array (an object), else an empty one. Read in place: a value that
// is held elsewhere is not copied; a temporary is moved into the result.
const Value& array(const Value& value);
const Value& object(const Value& value);
Value array(Value&& value);
Value object(Value&& value);

inline std::string text(const Value& o, std::string_view key) { return text(field(o, key)); }
inline int64_t integer(const Value& o, std::string_view key) { return integer(field(o, key)); }
inline double number(const Value& o, std::string_view key) { return number(field(o, key)); }
inline bool boolean(const Value& o, std::string_view key) { return boolean(field(o, key)); }
inline const Value& array(const Value& o, std::string_view key) { return array(field(o, key)); }
inline const Value& object(const Value& o, std::string_view key) { return object(field(o, key)); }
Value array(Value&& o, std::string_view key);
Value object(Value&& o, std::string_view key);

// The one way JSON from outside the process (replies, messages, stored files) is read.
// Arrays and objects may nest at most this deep: copying, comparing or writing a value
// recurses once per level, so deeper text could exhaust the stack.
constexpr int kMaxDepth = 128;

// Parses text; nullopt when it is not JSON or nests deeper than kMaxDepth.
std::optional<Value> parse(std::string_view text);
// Parses text that must hold a JSON object (a server reply); nullopt otherwise.
std::optional<Value> parseObject(std::string_view text);

}  // namespace fnd::json
