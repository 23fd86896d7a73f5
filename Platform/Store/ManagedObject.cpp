/*
 * Checks a written value against its attribute's type and converts it in place, then passes
 * changes and the object's removal to the owning Context.
 */
#include "Platform/Store/ManagedObject.h"

#include "Platform/Store/Context.h"
#include "Platform/Store/StoreError.h"

namespace store {

namespace {

// Makes the value one the attribute stores (in place), or throws.
void coerce(const AttributeDescription& attribute, Value& value, const std::string& entityName) {
    using Kind = Value::Kind;
    Kind kind = value.kind();
    // A null value is accepted for every attribute type and stored as null.
    if (kind == Kind::Null) return;
    switch (attribute.type) {
        case AttributeType::String:
            if (kind == Kind::Text) return;
            break;
        case AttributeType::Int64:
            if (kind == Kind::Int64) return;
            break;
        case AttributeType::Bool:
            if (kind == Kind::Int64) {
                // An integer written to a Bool attribute becomes a bool: 5 gives true, 0 gives
                // false.
                value = Value(value.asInt64() != 0);
                return;
            }
            break;
        case AttributeType::Double:
        case AttributeType::Date:
            if (kind == Kind::Double) return;
            if (kind == Kind::Int64) {
                // An integer for a Double or Date attribute is widened: 3 becomes 3.0.
                value = Value(value.asDouble());
                return;
            }
            break;
        case AttributeType::Binary:
            if (kind == Kind::Blob) return;
            break;
    }
    // Every kind that no case accepted ends up here; the row stays unchanged.
    throw StoreError("attribute " + entityName + "." + attribute.name + " takes a " +
                     attributeTypeName(attribute.type) + " value");
}

}  // namespace

void ManagedObject::throwNoEntity() { throw StoreError("an object made outside a context has no entity"); }

void ManagedObject::setValue(std::string_view name, Value value) {
    int position = entity().attributeIndex(name);
    // Coercion comes before willChange and the assignment, so a rejected value leaves both the row
    // and the context as they were.
    coerce(entity_->attributes()[position], value, entity_->name());
    if (context_) context_->willChange(*this);
    row_[position] = std::move(value);
}

void ManagedObject::tellContext() { context_->willChange(*this); }

void ManagedObject::leaveIdentityMap() {
    // Off the main loop, the entry is left in the map and only expires there.
    if (fnd::RunLoop::main().isLoopThread()) context_->forget(*this);
}

}  // namespace store
