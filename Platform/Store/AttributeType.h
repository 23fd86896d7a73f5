#pragma once

namespace store {

// Dates are seconds since 1970-01-01 UTC, stored as double.
enum class AttributeType { String, Int64, Double, Bool, Date, Binary };

const char* attributeTypeName(AttributeType type);

}  // namespace store
