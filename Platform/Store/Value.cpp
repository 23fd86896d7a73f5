#include "Platform/Store/Value.h"

namespace store {

const std::string& Value::emptyText() {
    static const std::string empty;
    return empty;
}

const store::Blob& Value::emptyBlob() {
    static const store::Blob empty;
    return empty;
}

}  // namespace store
