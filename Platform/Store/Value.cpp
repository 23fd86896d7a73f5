/*
 * Holds the shared empty text and bytes that Value's readers return for a value of another kind,
 * and compareAsStored, which ranks two values by storage class first and only then within that
 * class.
 */
#include "Platform/Store/Value.h"

namespace store {

// A function-local static lives until the program ends, so asText() can return a reference to it
// for a null or non-text value.
const std::string& Value::emptyText() {
    static const std::string empty;
    return empty;
}

const store::Blob& Value::emptyBlob() {
    static const store::Blob empty;
    return empty;
}

namespace {

// SQLite's classes of stored values, in their sort order.
int storageClass(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Null: return 0;
        case Value::Kind::Int64:
        // Integers and doubles share one class, so an integer and a double are compared by value,
        // not by kind.
        case Value::Kind::Double: return 1;
        case Value::Kind::Text: return 2;
        case Value::Kind::Blob: return 3;
    }
    return 0;
}

template <class T>
int threeWay(const T& lhs, const T& rhs) {
    return lhs < rhs ? -1 : (rhs < lhs ? 1 : 0);
}

}  // namespace

int compareAsStored(const Value& lhs, const Value& rhs) {
    int lhsClass = storageClass(lhs.kind()), rhsClass = storageClass(rhs.kind());
    if (lhsClass != rhsClass) return threeWay(lhsClass, rhsClass);
    switch (lhs.kind()) {
        case Value::Kind::Null: return 0;
        case Value::Kind::Int64:
        case Value::Kind::Double:
            // Two integers compare exactly as int64; any mix goes through asDouble, so 3 and 3.0
            // compare equal.
            if (lhs.kind() == Value::Kind::Int64 && rhs.kind() == Value::Kind::Int64)
                return threeWay(lhs.asInt64(), rhs.asInt64());
            return threeWay(lhs.asDouble(), rhs.asDouble());
        case Value::Kind::Text: {
            int order = lhs.asText().compare(rhs.asText());
            // Folds compare()'s result, which may be any sign and size, to -1, 0 or 1.
            return (order > 0) - (order < 0);
        }
        // Vector ordering compares unsigned bytes in turn, and a prefix sorts before the longer
        // blob.
        case Value::Kind::Blob: return threeWay(lhs.asBlob(), rhs.asBlob());
    }
    return 0;
}

}  // namespace store
