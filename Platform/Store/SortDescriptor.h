#pragma once

#include <string>

namespace store {

struct SortDescriptor {
    SortDescriptor(std::string key, bool ascending = true) : key(std::move(key)), ascending(ascending) {}

    std::string key;
    bool ascending;
};

}  // namespace store
