#pragma once
// Every failure of the database wrapper and the object store is thrown as a StoreError
// carrying SQLite's own message (and result code when SQLite reported it).

#include <stdexcept>
#include <string>

namespace store {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message, int sqliteCode = 0)
        : std::runtime_error(message), sqliteCode_(sqliteCode) {}

    // SQLite's primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...), 0 when the error is
    // the store's own (unknown attribute, wrong thread, incompatible model).
    int sqliteCode() const { return sqliteCode_; }

private:
    int sqliteCode_;
};

}  // namespace store
