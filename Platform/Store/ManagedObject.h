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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/Value.h"

namespace store {

class Context;
class Model;

class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
public:
    ManagedObject() = default;
    virtual ~ManagedObject() {
        if (context_ && rowId_ != 0) leaveIdentityMap();
        std::destroy_n(row_, rowSize_);
    }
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

    const Value& value(std::string_view name) const { return row_[entity().attributeIndex(name)]; }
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
    void setString(std::string_view name, std::string text) {
        if (Value* slot = slotOfType(name, AttributeType::String, AttributeType::String)) {
            slot->setText(std::move(text));
        } else {
            setValue(name, Value(std::move(text)));
        }
    }
    void setInt64(std::string_view name, int64_t number) {
        if (Value* slot = slotOfType(name, AttributeType::Int64, AttributeType::Int64)) {
            slot->setInt64(number);
        } else {
            setValue(name, Value(number));
        }
    }
    void setDouble(std::string_view name, double number) {
        if (Value* slot = slotOfType(name, AttributeType::Double, AttributeType::Date)) {
            slot->setDouble(number);
        } else {
            setValue(name, Value(number));
        }
    }
    void setBool(std::string_view name, bool flag) {
        if (Value* slot = slotOfType(name, AttributeType::Bool, AttributeType::Bool)) {
            slot->setInt64(flag ? 1 : 0);
        } else {
            setValue(name, Value(flag));
        }
    }
    void setDate(std::string_view name, fnd::Date date) { setDouble(name, date.timeIntervalSince1970()); }
    void setData(std::string_view name, Blob bytes) {
        if (Value* slot = slotOfType(name, AttributeType::Binary, AttributeType::Binary)) {
            slot->setBlob(std::move(bytes));
        } else {
            setValue(name, Value(std::move(bytes)));
        }
    }
    void setNull(std::string_view name) { setValue(name, Value()); }

    // All attribute values in the entity's order.
    std::span<const Value> values() const { return {row_, rowSize_}; }

private:
    friend class Context;
    template <class T>
    friend struct ObjectMaker;
    enum class State { Detached, Inserted, Persistent, Deleted };

    [[noreturn]] static void throwNoEntity();
    // The value of the attribute for writing when the attribute has one of the two types
    // (the context told of the change); null when it has another type.
    Value* slotOfType(std::string_view name, AttributeType type, AttributeType alsoType) {
        int position = entity().attributeIndex(name);
        AttributeType actual = entity_->attributes()[position].type;
        if (actual != type && actual != alsoType) return nullptr;
        // A new object on the main loop needs nothing more; otherwise the context checks the
        // thread and keeps the saved values.
        if (context_ && (state_ != State::Inserted || !fnd::RunLoop::main().isLoopThread())) tellContext();
        return &row_[position];
    }
    void tellContext();
    // On the main loop, takes the object's row out of its context's identity map as it goes,
    // so the map holds no entry that keeps its memory; elsewhere the map's sweep does.
    void leaveIdentityMap();

    const EntityDescription* entity_ = nullptr;
    std::shared_ptr<const Model> model_;  // keeps entity_ alive
    Context* context_ = nullptr;
    int64_t rowId_ = 0;
    State state_ = State::Detached;
    bool changed_ = false;           // persistent object with unsaved attribute changes
    // The attribute values in the entity's order, stored right behind the object (made by
    // ObjectMaker); none for an object made outside a context.
    Value* row_ = nullptr;
    size_t rowSize_ = 0;
    std::vector<Value> savedValues_;  // the values as saved, while changed_
};

// The allocator of one object's block: the shared pointer's control block with the object,
// then room for its values. Tells where that room is through `row`.
template <class U>
struct RowAllocator {
    using value_type = U;
    RowAllocator(size_t valueCount, Value** row) : valueCount(valueCount), row(row) {}
    template <class V>
    RowAllocator(const RowAllocator<V>& other) : valueCount(other.valueCount), row(other.row) {}

    U* allocate(size_t n) {
        size_t head = (n * sizeof(U) + alignof(Value) - 1) / alignof(Value) * alignof(Value);
        void* block = ::operator new(head + valueCount * sizeof(Value));
        *row = reinterpret_cast<Value*>(static_cast<char*>(block) + head);
        return static_cast<U*>(block);
    }
    void deallocate(U* block, size_t) { ::operator delete(block); }
    template <class V>
    bool operator==(const RowAllocator<V>& other) const { return valueCount == other.valueCount; }

    size_t valueCount;
    Value** row;  // used while allocating only
};

template <class T>
struct ObjectMaker {
    static std::shared_ptr<ManagedObject> make(size_t valueCount) {
        Value* row = nullptr;
        std::shared_ptr<T> object = std::allocate_shared<T>(RowAllocator<T>(valueCount, &row));
        std::uninitialized_value_construct_n(row, valueCount);
        ManagedObject& base = *object;
        base.row_ = row;
        base.rowSize_ = valueCount;
        return object;
    }
};

}  // namespace store
