/*
 * Builds the model from its entities. Each entity learns its position, which is the index other
 * per-entity tables use (such as PersistentStore's statements), and a duplicate name is refused at
 * construction. Lookup by name is a linear scan.
 */
#include "Platform/Store/Model.h"

#include "Platform/Store/StoreError.h"

namespace store {

Model::Model(std::string name, int version, std::vector<EntityDescription> entities)
    : name_(std::move(name)), version_(version), entities_(std::move(entities)) {
    for (size_t i = 0; i < entities_.size(); ++i) {
        entities_[i].indexInModel_ = i;
        // Each entity is compared with every earlier one, so a repeated name throws.
        for (size_t j = 0; j < i; ++j) {
            if (entities_[j].name() == entities_[i].name())
                throw StoreError("entity " + entities_[i].name() + " declared twice in model " + name_);
        }
    }
}

const EntityDescription& Model::entity(std::string_view name) const {
    for (const auto& entity : entities_) {
        if (entity.name() == name) return entity;
    }
    throw StoreError("model " + name_ + " has no entity " + std::string(name));
}

}  // namespace store
