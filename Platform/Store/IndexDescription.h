#pragma once

#include <string>
#include <vector>

namespace store {

// An index over attributes of one entity, in order (equality keys first, then the sort key).
struct IndexDescription {
    std::vector<std::string> attributes;
};

}  // namespace store
