#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Store/Predicate.h"
#include "Platform/Store/SortDescriptor.h"

namespace store {

// Which objects of one entity to fetch, in which order. A limit of 0 means no limit.
// With includesPendingInserts, new objects not yet saved that match are fetched too, after
// the saved ones of equal sort values (the order in which they will be written).
struct FetchRequest {
    FetchRequest(std::string entityName, Predicate predicate = {}, std::vector<SortDescriptor> sortDescriptors = {},
                 int64_t fetchLimit = 0, int64_t fetchOffset = 0)
        : entityName(std::move(entityName)),
          predicate(std::move(predicate)),
          sortDescriptors(std::move(sortDescriptors)),
          fetchLimit(fetchLimit),
          fetchOffset(fetchOffset) {}

    std::string entityName;
    Predicate predicate;
    std::vector<SortDescriptor> sortDescriptors;
    int64_t fetchLimit;
    int64_t fetchOffset;
    bool includesPendingInserts = false;
};

}  // namespace store
