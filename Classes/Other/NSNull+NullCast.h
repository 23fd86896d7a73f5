#pragma once
// A JSON null read as a number answers 0, so numeric reads of reply fields never fail on a
// null. Other values read as the platform's JSON helpers read them ("12" -> 12).

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"

namespace NullCast {

inline int intValue(const nlohmann::json& value) {
    return value.is_null() ? 0 : static_cast<int>(fnd::json::integer(value));
}

inline float floatValue(const nlohmann::json& value) {
    return value.is_null() ? 0.0f : static_cast<float>(fnd::json::number(value));
}

}  // namespace NullCast
