#pragma once

#include <string>

namespace store {

struct SortDescriptor {
    std::string key;
    bool ascending = true;
};

}  // namespace store
