#pragma once
// An entity declared in code: its name, typed attributes and indices, and the class its
// objects are made of (ManagedObject unless a subclass with typed accessors is given).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Store/AttributeDescription.h"
#include "Platform/Store/IndexDescription.h"

namespace store {

class ManagedObject;

class EntityDescription {
public:
    // Names are identifiers ([A-Za-z_][A-Za-z0-9_]*, not starting with "Z_"); throws otherwise.
    EntityDescription(std::string name, std::vector<AttributeDescription> attributes,
                      std::vector<IndexDescription> indices = {});

    // Objects of this entity are made as T (a ManagedObject subclass, default-constructible).
    template <class T>
    EntityDescription& setObjectClass() {
        makeObject_ = []() -> std::shared_ptr<ManagedObject> { return std::make_shared<T>(); };
        return *this;
    }

    const std::string& name() const { return name_; }
    const std::vector<AttributeDescription>& attributes() const { return attributes_; }
    const std::vector<IndexDescription>& indices() const { return indices_; }

    // Position of the attribute, or -1.
    int findAttribute(std::string_view name) const;
    // Position of the attribute; throws StoreError for a name the entity does not have.
    int attributeIndex(std::string_view name) const;

    std::shared_ptr<ManagedObject> makeObject() const { return makeObject_(); }
    // The attributes' default values, in the entity's order (a new object's values).
    const std::vector<Value>& defaultValues() const { return defaults_; }
    size_t indexInModel() const { return indexInModel_; }

private:
    friend class Model;
    std::string name_;
    std::vector<AttributeDescription> attributes_;
    std::vector<IndexDescription> indices_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> positions_;
    static constexpr size_t kLinearLookupLimit = 16;
    std::shared_ptr<ManagedObject> (*makeObject_)();
    std::vector<Value> defaults_;
    size_t indexInModel_ = 0;
};

// Throws StoreError unless `name` is a plain identifier the store may use as a table or column.
void checkIdentifier(std::string_view name, std::string_view what);

// The identifier between double quotes (names are checked identifiers, never values).
std::string quotedIdentifier(std::string_view name);

}  // namespace store
