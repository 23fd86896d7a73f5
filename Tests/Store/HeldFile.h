#pragma once
// Another program's hold on a store file, for as long as its connection lives.

#include <memory>
#include <string>

#include "Platform/Store/Database.h"

namespace storetest {

enum class Hold {
    Write,       // a write transaction: readers go on
    ReadersOut,  // locking mode EXCLUSIVE: readers are kept out too (taken while no one has the file open)
};

inline std::unique_ptr<store::Database> holdFile(const std::string& path, Hold hold) {
    auto other = std::make_unique<store::Database>(path);
    if (hold == Hold::Write) {
        other->exec("BEGIN IMMEDIATE");
    } else {
        other->exec("PRAGMA locking_mode = EXCLUSIVE");
        other->exec("BEGIN EXCLUSIVE");
        other->exec("COMMIT");
    }
    return other;
}

}  // namespace storetest
