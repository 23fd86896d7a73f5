#pragma once
// The object model: a name, a version and the entities. A store file remembers the name and
// version it was last opened with; a newer version adds attributes, entities and indices.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Store/EntityDescription.h"

namespace store {

class Model {
public:
    Model(std::string name, int version, std::vector<EntityDescription> entities);

    const std::string& name() const { return name_; }
    int version() const { return version_; }
    const std::vector<EntityDescription>& entities() const { return entities_; }

    // Throws StoreError for an entity the model does not have.
    const EntityDescription& entity(std::string_view name) const;

private:
    std::string name_;
    int version_;
    std::vector<EntityDescription> entities_;
};

}  // namespace store
