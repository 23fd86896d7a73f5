#include "Platform/Store/ManagedObject.h"

#include "Platform/Store/Context.h"
#include "Platform/Store/StoreError.h"

namespace store {

namespace {

// Makes the value one the attribute stores (in place), or throws.
void coerce(const AttributeDescription& attribute, Value& value, const std::string& entityName) {
    using Kind = Value::Kind;
    Kind kind = value.kind();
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
                value = Value(value.asInt64() != 0);
                return;
            }
            break;
        case AttributeType::Double:
        case AttributeType::Date:
            if (kind == Kind::Double) return;
            if (kind == Kind::Int64) {
                value = Value(value.asDouble());
                return;
            }
            break;
        case AttributeType::Binary:
            if (kind == Kind::Blob) return;
            break;
    }
    throw StoreError("attribute " + entityName + "." + attribute.name + " takes a " +
                     attributeTypeName(attribute.type) + " value");
}

}  // namespace

void ManagedObject::throwNoEntity() { throw StoreError("an object made outside a context has no entity"); }

void ManagedObject::setValue(std::string_view name, Value value) {
    int position = entity().attributeIndex(name);
    coerce(entity_->attributes()[position], value, entity_->name());
    if (context_) context_->willChange(*this);
    values_[position] = std::move(value);
}

Value* ManagedObject::slotOfType(std::string_view name, AttributeType type, AttributeType alsoType) {
    int position = entity().attributeIndex(name);
    AttributeType actual = entity_->attributes()[position].type;
    if (actual != type && actual != alsoType) return nullptr;
    if (context_) context_->willChange(*this);
    return &values_[position];
}

void ManagedObject::setString(std::string_view name, std::string text) {
    if (Value* slot = slotOfType(name, AttributeType::String, AttributeType::String)) {
        slot->setText(std::move(text));
    } else {
        setValue(name, Value(std::move(text)));
    }
}

void ManagedObject::setInt64(std::string_view name, int64_t number) {
    if (Value* slot = slotOfType(name, AttributeType::Int64, AttributeType::Int64)) {
        slot->setInt64(number);
    } else {
        setValue(name, Value(number));
    }
}

void ManagedObject::setDouble(std::string_view name, double number) {
    if (Value* slot = slotOfType(name, AttributeType::Double, AttributeType::Date)) {
        slot->setDouble(number);
    } else {
        setValue(name, Value(number));
    }
}

void ManagedObject::setBool(std::string_view name, bool flag) {
    if (Value* slot = slotOfType(name, AttributeType::Bool, AttributeType::Bool)) {
        slot->setInt64(flag ? 1 : 0);
    } else {
        setValue(name, Value(flag));
    }
}

void ManagedObject::setData(std::string_view name, Blob bytes) {
    if (Value* slot = slotOfType(name, AttributeType::Binary, AttributeType::Binary)) {
        slot->setBlob(std::move(bytes));
    } else {
        setValue(name, Value(std::move(bytes)));
    }
}

}  // namespace store
