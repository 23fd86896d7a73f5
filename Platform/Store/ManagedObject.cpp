#include "Platform/Store/ManagedObject.h"

#include "Platform/Store/Context.h"
#include "Platform/Store/StoreError.h"

namespace store {

namespace {

Value coerced(const AttributeDescription& attribute, Value value, const std::string& entityName) {
    using Kind = Value::Kind;
    if (value.isNull()) return value;
    switch (attribute.type) {
        case AttributeType::String:
            if (value.kind() == Kind::Text) return value;
            break;
        case AttributeType::Int64:
            if (value.kind() == Kind::Int64) return value;
            break;
        case AttributeType::Bool:
            if (value.kind() == Kind::Int64) return Value(value.asInt64() != 0);
            break;
        case AttributeType::Double:
        case AttributeType::Date:
            if (value.kind() == Kind::Int64 || value.kind() == Kind::Double) return Value(value.asDouble());
            break;
        case AttributeType::Binary:
            if (value.kind() == Kind::Blob) return value;
            break;
    }
    throw StoreError("attribute " + entityName + "." + attribute.name + " takes a " +
                     attributeTypeName(attribute.type) + " value");
}

}  // namespace

const EntityDescription& ManagedObject::entity() const {
    if (!entity_) throw StoreError("an object made outside a context has no entity");
    return *entity_;
}

const Value& ManagedObject::value(std::string_view name) const { return values_[entity().attributeIndex(name)]; }

void ManagedObject::setValue(std::string_view name, Value value) {
    int position = entity().attributeIndex(name);
    Value stored = coerced(entity_->attributes()[position], std::move(value), entity_->name());
    if (context_) context_->willChange(*this);
    values_[position] = std::move(stored);
}

}  // namespace store
