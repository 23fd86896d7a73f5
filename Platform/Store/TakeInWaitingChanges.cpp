/*
 * Replays into the store the batches of changes left waiting by an earlier run.
 * takeInWaitingChanges reads the batches and finds the last one recorded as taken in. It hands
 * each later batch to writeBatch, which sends every change to a delete, updateRow or insertRow by
 * its kind. All these writes and the new taken-in record share one transaction. The waiting file
 * is removed only after that commit, or when no batch was new.
 */
#include "Platform/Store/TakeInWaitingChanges.h"

#include <iostream>

#include "Platform/Store/PersistentStore.h"
#include "Platform/Store/Transaction.h"
#include "Platform/Store/WaitingChanges.h"

namespace store {

namespace {

// Z_METADATA: the id of the last batch of waiting changes the store took in.
constexpr const char* kTakenInKey = "waitingChangesTakenIn";

const EntityDescription* findEntity(const Model& model, const std::string& name) {
    for (const auto& entity : model.entities())
        if (entity.name() == name) return &entity;
    return nullptr;
}

// Writes the attributes the change names into its row; false when the row is not there.
bool updateRow(Database& db, const EntityDescription& entity, const WaitingChange& change) {
    // Built for each change instead of cached, because the set of columns varies. Names the entity
    // lacks are skipped, so {title, gone} gives SET title = ?, with the row id bound as ?2.
    std::string sql = "UPDATE " + quotedIdentifier(entity.name()) + " SET ";
    std::vector<const Value*> values;
    for (const auto& [name, value] : change.values) {
        int position = entity.findAttribute(name);
        if (position < 0) continue;
        if (!values.empty()) sql += ", ";
        appendQuotedIdentifier(sql, entity.attributes()[position].name);
        sql += " = ?";
        values.push_back(&value);
    }
    // When no attribute is known, the no-op assignment keeps the SQL valid and still shows whether
    // the row exists.
    if (values.empty()) sql += "Z_PK = Z_PK";
    sql += " WHERE Z_PK = ?";
    Statement update = db.prepare(sql);
    for (size_t i = 0; i < values.size(); ++i) update.bindValue(static_cast<int>(i) + 1, *values[i]);
    update.bindInt64(static_cast<int>(values.size()) + 1, change.rowId);
    update.run();
    return db.changes() > 0;
}

void insertRow(Database& db, PersistentStore& store, const EntityDescription& entity, const WaitingChange& change) {
    // Starts from the entity's defaults, so attributes the change does not name still get a value.
    // change.rowId is not bound, so the row's id comes from the insert statement.
    std::vector<Value> row = entity.defaultValues();
    for (const auto& [name, value] : change.values) {
        int position = entity.findAttribute(name);
        if (position >= 0) row[static_cast<size_t>(position)] = value;
    }
    Statement& insert = db.cached(store.sql(entity.indexInModel()).insert);
    insert.bindAllInPlace(row.data(), row.size());
    insert.run();
    // The row was bound in place, and the reset clears those bindings before the local vector goes
    // away.
    insert.reset();
}

void writeBatch(PersistentStore& store, const WaitingBatch& batch) {
    Database& db = store.database();
    const bool sameFile = batch.storeId == store.storeId();
    for (const auto& change : batch.changes) {
        const EntityDescription* entity = findEntity(store.model(), change.entity);
        if (!entity) continue;
        switch (change.kind) {
            case WaitingChange::Kind::Delete:
                // In another file, a deletion would hit an unrelated row with the same id, so it
                // is dropped.
                if (sameFile) db.cached(store.sql(entity->indexInModel()).remove).bindInt64(1, change.rowId).run();
                break;
            case WaitingChange::Kind::Update:
                // A row that is gone meanwhile keeps what was received as a new row.
                if (sameFile && updateRow(db, *entity, change)) break;
                insertRow(db, store, *entity, change);
                break;
            case WaitingChange::Kind::Insert: insertRow(db, store, *entity, change); break;
        }
    }
}

}  // namespace

void takeInWaitingChanges(PersistentStore& store) {
    WaitingChanges waiting(store.path());
    if (!waiting.exists()) return;
    std::vector<WaitingBatch> batches;
    try {
        batches = waiting.read();
    } catch (const StoreError& error) {
        std::cerr << "store: the waiting changes in " << waiting.path() << " stay for the next start: " << error.what()
                  << "\n";
        return;
    }
    const std::string takenIn = store.metadata(kTakenInKey);
    size_t first = 0;
    // The last match wins. With no match, first stays 0 and every batch is written. For example,
    // with batches [a, b, c] and b taken in, only c is written.
    for (size_t i = 0; i < batches.size(); ++i)
        if (batches[i].id == takenIn) first = i + 1;
    // When the last batch was already taken in, first equals the size, so nothing is written but
    // the file is still removed.
    if (first < batches.size()) {
        Transaction transaction(store.database());
        for (size_t i = first; i < batches.size(); ++i) writeBatch(store, batches[i]);
        // Recorded in the same transaction as the rows, so both land or neither does. A throw
        // before the commit rolls back through the Transaction destructor and leaves the file in
        // place.
        store.setMetadata(kTakenInKey, batches.back().id);
        transaction.commit();
    }
    waiting.remove();
}

}  // namespace store
