#pragma once
// An entity declared in code: its name, typed attributes and indices, and the class its
// objects are made of (ManagedObject unless a subclass with typed accessors is given).

#include <cstdint>
#include <cstring>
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
// Makes an object of class T with its row of values (ManagedObject.h).
template <class T>
struct ObjectMaker;

class EntityDescription {
public:
    // Names are identifiers ([A-Za-z_][A-Za-z0-9_]*, not starting with "Z_"); throws otherwise.
    EntityDescription(std::string name, std::vector<AttributeDescription> attributes,
                      std::vector<IndexDescription> indices = {});

    // Objects of this entity are made as T (a ManagedObject subclass, default-constructible).
    template <class T>
    EntityDescription& setObjectClass() {
        makeObject_ = &ObjectMaker<T>::make;
        return *this;
    }

    const std::string& name() const { return name_; }
    const std::vector<AttributeDescription>& attributes() const { return attributes_; }
    const std::vector<IndexDescription>& indices() const { return indices_; }

    // Position of the attribute, or -1.
    int findAttribute(std::string_view name) const {
        // Most entities have a handful of attributes: comparing names beats hashing them.
        if (names_.size() <= kLinearLookupLimit) {
            NameKey key = NameKey::of(name);
            for (size_t i = 0; i < names_.size(); ++i) {
                if (names_[i] == key && (name.size() <= kKeyedBytes || middleMatches(i, name)))
                    return static_cast<int>(i);
            }
            return -1;
        }
        return findHashed(name);
    }
    // Position of the attribute; throws StoreError for a name the entity does not have.
    int attributeIndex(std::string_view name) const {
        int position = findAttribute(name);
        if (position < 0) throwUnknownAttribute(name);
        return position;
    }

    // A new object of the entity's class, every value null, in one allocation with its values.
    std::shared_ptr<ManagedObject> makeObject() const { return makeObject_(attributes_.size()); }
    // The attributes' default values, in the entity's order (a new object's values).
    const std::vector<Value>& defaultValues() const { return defaults_; }
    // The kind of value each attribute is stored and read as (a bool as Int64, a date as
    // Double), in the entity's order.
    const std::vector<Value::Kind>& storedKinds() const { return storedKinds_; }
    // Whether every default is null (a new object's values need no copying then).
    bool defaultsAllNull() const { return defaultsAllNull_; }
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
    // A name's length and up to sixteen of its bytes (the first and last eight, four or
    // fewer, overlapping for short names): names of up to sixteen bytes compare as numbers,
    // longer ones compare their middle only when these match.
    struct NameKey {
        uint64_t first = 0, last = 0;
        size_t size = 0;
        static NameKey of(std::string_view name) {
            NameKey key;
            key.size = name.size();
            const char* bytes = name.data();
            size_t n = name.size();
            if (n >= 8) {
                std::memcpy(&key.first, bytes, 8);
                std::memcpy(&key.last, bytes + n - 8, 8);
            } else if (n >= 4) {
                uint32_t head, tail;
                std::memcpy(&head, bytes, 4);
                std::memcpy(&tail, bytes + n - 4, 4);
                key.first = head;
                key.last = tail;
            } else if (n > 0) {
                auto byte = [&](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])); };
                key.first = byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
            }
            return key;
        }
        bool operator==(const NameKey&) const = default;
    };
    static constexpr size_t kKeyedBytes = 16;
    bool middleMatches(size_t position, std::string_view name) const {
        return std::memcmp(attributes_[position].name.data() + 8, name.data() + 8, name.size() - kKeyedBytes) == 0;
    }
    int findHashed(std::string_view name) const;
    [[noreturn]] void throwUnknownAttribute(std::string_view name) const;
    std::vector<NameKey> names_;
    bool defaultsAllNull_ = true;
    std::vector<Value::Kind> storedKinds_;
    std::shared_ptr<ManagedObject> (*makeObject_)(size_t valueCount);
    std::vector<Value> defaults_;
    size_t indexInModel_ = 0;
};

// Throws StoreError unless `name` is a plain identifier the store may use as a table or column.
void checkIdentifier(std::string_view name, std::string_view what);

// The identifier between double quotes (names are checked identifiers, never values).
std::string quotedIdentifier(std::string_view name);
// Appends the identifier between double quotes to `sql`.
inline void appendQuotedIdentifier(std::string& sql, std::string_view name) {
    sql += '"';
    sql += name;
    sql += '"';
}

}  // namespace store
