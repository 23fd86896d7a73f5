/*
 * Checks and indexes an entity declared in code. The constructor validates the entity and
 * attribute names and builds two name lookups: short keys for the linear scan and a hash map for
 * larger entities. It then checks that each index names known attributes and precomputes each
 * attribute's default value and stored kind. Free helpers name attribute types and quote
 * identifiers for SQL.
 */
#include "Platform/Store/EntityDescription.h"

#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/StoreError.h"

namespace store {

const char* attributeTypeName(AttributeType type) {
    switch (type) {
        case AttributeType::String: return "string";
        case AttributeType::Int64: return "int64";
        case AttributeType::Double: return "double";
        case AttributeType::Bool: return "bool";
        case AttributeType::Date: return "date";
        case AttributeType::Binary: return "binary";
    }
    // Reached only for a value outside the enumeration, since every listed case returns.
    return "?";
}

namespace {

Value::Kind storedKind(AttributeType type) {
    switch (type) {
        case AttributeType::String: return Value::Kind::Text;
        case AttributeType::Int64:
        case AttributeType::Bool: return Value::Kind::Int64;
        case AttributeType::Double:
        case AttributeType::Date: return Value::Kind::Double;
        case AttributeType::Binary: return Value::Kind::Blob;
    }
    return Value::Kind::Null;
}

}  // namespace

// The first byte must be a letter or underscore, and the prefix checks are case-sensitive:
// "9lives" fails on its first byte, "Z_ENT" on its prefix, while "z_ent" passes.
void checkIdentifier(std::string_view name, std::string_view what) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    bool valid = !name.empty() && letter(name[0]) && !name.starts_with("Z_") && !name.starts_with("sqlite_");
    for (char c : name) valid = valid && (letter(c) || digit(c));
    if (!valid) throw StoreError("invalid " + std::string(what) + " name \"" + std::string(name) + "\"");
}

std::string quotedIdentifier(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    quoted += name;
    quoted += '"';
    return quoted;
}

EntityDescription::EntityDescription(std::string name, std::vector<AttributeDescription> attributes,
                                     std::vector<IndexDescription> indices)
    : name_(std::move(name)), attributes_(std::move(attributes)), indices_(std::move(indices)) {
    checkIdentifier(name_, "entity");
    // names_ is filled in attribute order, so entry i matches attribute i, as findAttribute's scan
    // relies on; a repeated name fails the emplace and throws.
    for (size_t i = 0; i < attributes_.size(); ++i) {
        checkIdentifier(attributes_[i].name, "attribute");
        names_.push_back(NameKey::of(attributes_[i].name));
        if (!positions_.emplace(attributes_[i].name, static_cast<int>(i)).second)
            throw StoreError("attribute \"" + attributes_[i].name + "\" declared twice in " + name_);
    }
    for (const auto& index : indices_) {
        if (index.attributes.empty()) throw StoreError("an index of " + name_ + " has no attributes");
        // Runs after names_ is complete, and attributeIndex is called only for its throw on an
        // unknown name.
        for (const auto& attribute : index.attributes) attributeIndex(attribute);
    }
    for (const auto& attribute : attributes_) {
        defaults_.push_back(attribute.defaultValue);
        // Stays true only while every default is null; an entity without attributes keeps it true.
        defaultsAllNull_ = defaultsAllNull_ && attribute.defaultValue.isNull();
        storedKinds_.push_back(storedKind(attribute.type));
    }
    makeObject_ = &ObjectMaker<ManagedObject>::make;
}

// Used above sixteen attributes; the transparent hash finds a string_view without building a
// std::string.
int EntityDescription::findHashed(std::string_view name) const {
    auto found = positions_.find(name);
    return found == positions_.end() ? -1 : found->second;
}

void EntityDescription::throwUnknownAttribute(std::string_view name) const {
    throw StoreError("entity " + name_ + " has no attribute \"" + std::string(name) + "\"");
}


}  // namespace store
