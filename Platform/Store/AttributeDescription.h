#pragma once

#include <string>

#include "Platform/Store/AttributeType.h"
#include "Platform/Store/Value.h"

namespace store {

// One typed attribute of an entity. A new object starts with `defaultValue`, and a migration
// that adds the attribute gives the rows already stored the same value (null when unset).
struct AttributeDescription {
    AttributeDescription(std::string name, AttributeType type, Value defaultValue = {})
        : name(std::move(name)), type(type), defaultValue(std::move(defaultValue)) {}

    std::string name;
    AttributeType type;
    Value defaultValue;
};

}  // namespace store
