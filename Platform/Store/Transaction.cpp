/*
 * Pairs BEGIN IMMEDIATE with one COMMIT or ROLLBACK. open_ says whether that is still owed, so a
 * second rollback does nothing and a commit after one throws.
 */
#include "Platform/Store/Transaction.h"

#include "Platform/Store/Database.h"
#include "Platform/Store/StoreError.h"

namespace store {

Transaction::Transaction(Database& db) : db_(db) {
    if (db_.inTransaction()) throw StoreError("a transaction is already open on " + db_.path());
    // IMMEDIATE takes the write lock at once, so a busy database fails here, before any write.
    db_.cached("BEGIN IMMEDIATE").run();
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        rollback();
    } catch (...) {
        // A failed rollback leaves SQLite to roll back when the connection closes.
    }
}

void Transaction::commit() {
    if (!open_) throw StoreError("commit without an open transaction");
    db_.cached("COMMIT").run();
    // Cleared only after COMMIT succeeds, so after a failed commit the destructor rolls back.
    open_ = false;
}

void Transaction::rollback() {
    if (!open_) return;
    // Cleared first, so the destructor does not try a throwing ROLLBACK again.
    open_ = false;
    if (db_.inTransaction()) db_.cached("ROLLBACK").run();
}

}  // namespace store
