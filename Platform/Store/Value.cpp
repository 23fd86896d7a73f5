#include "Platform/Store/Value.h"

namespace store {

int64_t Value::asInt64() const {
    if (auto* number = std::get_if<int64_t>(&data_)) return *number;
    if (auto* number = std::get_if<double>(&data_)) return static_cast<int64_t>(*number);
    return 0;
}

double Value::asDouble() const {
    if (auto* number = std::get_if<double>(&data_)) return *number;
    if (auto* number = std::get_if<int64_t>(&data_)) return static_cast<double>(*number);
    return 0;
}

const std::string& Value::asText() const {
    static const std::string empty;
    auto* text = std::get_if<std::string>(&data_);
    return text ? *text : empty;
}

const store::Blob& Value::asBlob() const {
    static const store::Blob empty;
    auto* bytes = std::get_if<store::Blob>(&data_);
    return bytes ? *bytes : empty;
}

}  // namespace store
