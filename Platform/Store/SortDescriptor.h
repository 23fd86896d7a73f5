#pragma once

#include <string>

namespace store {

struct SortDescriptor {
    SortDescriptor(std::string key, bool ascending = true) : key(std::move(key)), ascending(ascending) {}

    // The order in which the objects were first saved: after an attribute's order, it puts
    // objects with equal values in the order they were written.
    static SortDescriptor insertionOrder(bool ascending = true) { return {kInsertionOrderKey, ascending}; }
    static constexpr const char* kInsertionOrderKey = "Z_PK";

    std::string key;
    bool ascending;
};

}  // namespace store
