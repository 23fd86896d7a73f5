#pragma once
// One object of an entity, made by a Context (insertNewObject or fetch). Attributes are read
// and written by name; an entity's own class derives from ManagedObject and adds typed
// accessors:
//
//   class FriendInfoModel : public store::ManagedObject {
//   public:
//       std::string aNickname() const { return getString("aNickname"); }
//       void setANickname(const std::string& name) { setString("aNickname", name); }
//   };
//
// Reading an attribute with no value gives 0, "" or empty bytes (isNull tells them apart).
// Writing a value of the wrong kind for the attribute throws StoreError.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/Value.h"

namespace store {

class Context;
class Model;

class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
public:
    ManagedObject() = default;
    virtual ~ManagedObject() = default;
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const EntityDescription& entity() const {
        if (!entity_) throwNoEntity();
        return *entity_;
    }
    // The row id in the store: 0 until the object's first save.
    int64_t objectID() const { return rowId_; }
    // The context the object belongs to; null once it was discarded, deleted and saved, or
    // its context is gone.
    Context* managedObjectContext() const { return context_; }

    bool isInserted() const { return state_ == State::Inserted; }
    bool isUpdated() const { return changed_; }
    bool isDeleted() const { return state_ == State::Deleted; }
    bool hasChanges() const { return isInserted() || isUpdated() || isDeleted(); }

    const Value& value(std::string_view name) const { return values_[entity().attributeIndex(name)]; }
    void setValue(std::string_view name, Value value);

    bool isNull(std::string_view name) const { return value(name).isNull(); }
    std::string getString(std::string_view name) const { return value(name).asText(); }
    int64_t getInt64(std::string_view name) const { return value(name).asInt64(); }
    double getDouble(std::string_view name) const { return value(name).asDouble(); }
    bool getBool(std::string_view name) const { return value(name).asBool(); }
    fnd::Date getDate(std::string_view name) const { return fnd::Date(value(name).asDouble()); }
    Blob getData(std::string_view name) const { return value(name).asBlob(); }

    // Each writes straight into the attribute's value when the attribute is of the setter's
    // type, and otherwise as setValue does (converting or refusing).
    void setString(std::string_view name, std::string text);
    void setInt64(std::string_view name, int64_t number);
    void setDouble(std::string_view name, double number);
    void setBool(std::string_view name, bool flag);
    void setDate(std::string_view name, fnd::Date date) { setDouble(name, date.timeIntervalSince1970()); }
    void setData(std::string_view name, Blob bytes);
    void setNull(std::string_view name) { setValue(name, Value()); }

    // All attribute values in the entity's order.
    const std::vector<Value>& values() const { return values_; }

private:
    friend class Context;
    enum class State { Detached, Inserted, Persistent, Deleted };

    [[noreturn]] static void throwNoEntity();
    // The value of the attribute for writing when the attribute has one of the two types
    // (the context told of the change); null when it has another type.
    Value* slotOfType(std::string_view name, AttributeType type, AttributeType alsoType);

    const EntityDescription* entity_ = nullptr;
    std::shared_ptr<const Model> model_;  // keeps entity_ alive
    Context* context_ = nullptr;
    int64_t rowId_ = 0;
    State state_ = State::Detached;
    bool changed_ = false;           // persistent object with unsaved attribute changes
    std::vector<Value> values_;
    std::vector<Value> savedValues_;  // the values as saved, while changed_
};

}  // namespace store
