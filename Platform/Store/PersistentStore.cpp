/*
 * Opens the SQLite file and brings it up to the model. open() and openWhenFree() build per-entity
 * SQL in model order and then go through openOrStartOver() to openAndMigrate(); an unreadable file
 * goes through moveAsideAndStartOver(), and openIfFree() turns a busy file into a false result.
 * openAndMigrate() takes a read-only path when isUpToDate() holds; otherwise it migrates every
 * entity inside one transaction. The methods share db_, openedFile_, storeId_ and movedAsidePath_,
 * and the metadata helpers need db_ set.
 */
#include "Platform/Store/PersistentStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <iostream>

#include "Platform/Store/RandomId.h"
#include "Platform/Store/StoreError.h"
#include "Platform/Store/Transaction.h"
#include "Platform/Store/UnreadableFile.h"

namespace store {

namespace {

constexpr const char* kStoreIdKey = "storeId";

const char* columnType(AttributeType type) {
    switch (type) {
        case AttributeType::String: return "TEXT";
        case AttributeType::Int64:
        case AttributeType::Bool: return "INTEGER";
        case AttributeType::Double:
        case AttributeType::Date: return "REAL";
        case AttributeType::Binary: return "BLOB";
    }
    return "";
}

// For attributes a and b, insert binds a and b at positions 1 and 2, and update binds them at 1
// and 2 with the row id at 3. In general, attribute n sits at position n and Z_PK comes after all
// of them.
PersistentStore::EntitySql makeSql(const EntityDescription& entity) {
    std::string table = quotedIdentifier(entity.name());
    std::string columns, placeholders, assignments;
    for (const auto& attribute : entity.attributes()) {
        if (!columns.empty()) {
            columns += ", ";
            placeholders += ", ";
            assignments += ", ";
        }
        columns += quotedIdentifier(attribute.name);
        placeholders += '?';
        assignments += quotedIdentifier(attribute.name) + " = ?";
    }
    PersistentStore::EntitySql sql;
    // An entity with no attributes still gets statements of the same shape: the update is a no-op
    // assignment whose only parameter, the row id, sits at position 1 (n + 1 with n = 0).
    if (columns.empty()) {
        sql.insert = "INSERT INTO " + table + " DEFAULT VALUES";
        sql.update = "UPDATE " + table + " SET Z_PK = Z_PK WHERE Z_PK = ?";
        sql.selectPrefix = "SELECT Z_PK FROM " + table;
    } else {
        sql.insert = "INSERT INTO " + table + " (" + columns + ") VALUES (" + placeholders + ")";
        sql.update = "UPDATE " + table + " SET " + assignments + " WHERE Z_PK = ?";
        sql.selectPrefix = "SELECT Z_PK, " + columns + " FROM " + table;
    }
    sql.remove = "DELETE FROM " + table + " WHERE Z_PK = ?";
    sql.countPrefix = "SELECT COUNT(*) FROM " + table;
    return sql;
}

}  // namespace

PersistentStore::PersistentStore(std::string path, std::shared_ptr<const Model> model)
    : path_(std::move(path)), model_(std::move(model)) {
    // sql_ follows the model's entity order, so sql(i) matches the position Model gives each
    // entity.
    for (const auto& entity : model_->entities()) sql_.push_back(makeSql(entity));
}

std::shared_ptr<PersistentStore> PersistentStore::open(const std::string& path, std::shared_ptr<const Model> model) {
    if (!model) throw StoreError("a store needs a model");
    // The constructor is private, so the store is made with new instead of make_shared.
    std::shared_ptr<PersistentStore> store(new PersistentStore(path, std::move(model)));
    store->openOrStartOver();
    return store;
}

std::shared_ptr<PersistentStore> PersistentStore::openWhenFree(const std::string& path,
                                                               std::shared_ptr<const Model> model) {
    if (!model) throw StoreError("a store needs a model");
    std::shared_ptr<PersistentStore> store(new PersistentStore(path, std::move(model)));
    store->openIfFree();
    return store;
}

bool PersistentStore::openIfFree() {
    if (db_) return true;
    try {
        openOrStartOver();
    } catch (const StoreError& error) {
        // openAndMigrate may have set db_ before the migration failed. Clearing it keeps isOpen()
        // false, so a later openIfFree() tries again from the start.
        db_.reset();  // opened, but not brought up to the model
        if (isBusyFile(error)) return false;
        throw;
    }
    return true;
}

void PersistentStore::openOrStartOver() {
    try {
        openAndMigrate();
    } catch (const StoreError& error) {
        // Only an unreadable file leads to a move; every other error propagates with the file
        // untouched.
        if (!isUnreadableFile(error)) throw;
        // The connection is closed before the file is renamed.
        db_.reset();
        moveAsideAndStartOver("cannot open", error);
    }
}

void PersistentStore::setBusyWait(std::chrono::milliseconds wait) {
    busyWait_ = wait;
    // The wait applies to the open connection now, and to any later opening through busyWait_.
    if (db_) db_->setBusyTimeout(wait);
}

void PersistentStore::replaceDamagedFile(const StoreError& damage) {
    db_.reset();
    try {
        moveAsideAndStartOver("found damage in", damage);
    } catch (...) {
        // If the move failed before a new file was opened, the old file is reopened; if even that
        // fails, db_ stays null and database() throws.
        if (!db_) {
            try {
                openAndMigrate();  // still unmoved: the old file serves what it can
            } catch (const StoreError&) {
                db_.reset();
            }
        }
        // The error from the move is rethrown whether or not the reopen worked.
        throw;
    }
}

void PersistentStore::moveAsideAndStartOver(const char* what, const StoreError& error) {
    // Only the file this store found unreadable is moved: another connection to it (a second
    // instance of the app) may have moved it already and started a new store at its name, and
    // that one, healthy, is opened and written instead.
    const DamagedFileMove move = moveDamagedFileAside(path_, openedFile_);
    // There are three outcomes: another file took the path, the move failed (empty movedTo), or
    // the file was moved.
    if (move.anotherStands) {
        std::cerr << "store: " << what << " " << path_ << " (" << error.what()
                  << "); another file stands at its name by now, opening that one\n";
    } else if (move.movedTo.empty()) {
        throw error;
    } else {
        movedAsidePath_ = move.movedTo;
        std::cerr << "store: " << what << " " << path_ << " (" << error.what() << "); moved it to " << move.movedTo
                  << " and created a new store\n";
    }
    // Opens whatever now stands at the path: either a new file or the one another connection
    // created.
    openAndMigrate();
}

void PersistentStore::openAndMigrate() {
    // The old id is cleared first, so an opening that fails leaves no stale record of a file.
    openedFile_.reset();
    auto db = std::make_unique<Database>(path_);
    // Records which file this connection found, so a later move of a damaged file touches only
    // that file.
    openedFile_ = db->fileId();
    db->setBusyTimeout(busyWait_);
    // WAL is kept in the file itself, but synchronous applies only to this connection, so both are
    // set on every opening.
    db->exec("PRAGMA journal_mode = WAL");
    db->exec("PRAGMA synchronous = NORMAL");
    // db_ is set before isUpToDate() and the metadata reads, because they query through it.
    db_ = std::move(db);
    // A file already at the model is only read: no write lock to wait for.
    if (isUpToDate()) {
        storeId_ = metadata(kStoreIdKey);
        return;
    }

    Transaction transaction(*db_);
    // A fresh file has no metadata table until this statement creates it.
    db_->exec("CREATE TABLE IF NOT EXISTS Z_METADATA (name TEXT PRIMARY KEY, value)");
    auto [storedModel, storedVersion] = storedModelAndVersion();
    // An empty stored name means the file has no model recorded yet, and any model is accepted for
    // it.
    if (!storedModel.empty() && storedModel != model_->name())
        throw StoreError("the file holds the model " + storedModel + ", not " + model_->name(), kOtherShape);
    if (storedVersion > model_->version())
        throw StoreError("the file was written by version " + std::to_string(storedVersion) + " of " +
                             model_->name() + ", newer than " + std::to_string(model_->version()),
                         kOtherShape);

    for (const auto& entity : model_->entities()) migrateEntity(entity);

    // A store already at this model and version is left as it is: rewriting the same values
    // would add to the journal on every start of the app.
    if (storedModel != model_->name() || storedVersion != model_->version()) {
        // The cached statement is reset between the two runs so it can be bound again.
        auto& write = db_->cached("INSERT OR REPLACE INTO Z_METADATA (name, value) VALUES (?, ?)");
        write.bindText(1, "model").bindText(2, model_->name()).run();
        write.reset();
        write.bindText(1, "version").bindInt64(2, model_->version()).run();
    }
    // Only a new file gets an id: a file made before ids were kept stays the one without.
    if (storedModel.empty()) setMetadata(kStoreIdKey, randomId());
    transaction.commit();
    // Read back after the commit, so storeId_ holds exactly what the file now contains.
    storeId_ = metadata(kStoreIdKey);
}

std::string PersistentStore::metadata(const std::string& name) {
    auto& read = database().cached("SELECT value FROM Z_METADATA WHERE name = ?");
    read.bindText(1, name);
    // A missing row reads as "".
    std::string value = read.step() ? read.columnText(0) : "";
    read.reset();
    return value;
}

void PersistentStore::setMetadata(const std::string& name, const std::string& value) {
    auto& write = database().cached("INSERT OR REPLACE INTO Z_METADATA (name, value) VALUES (?, ?)");
    write.bindText(1, name).bindText(2, value).run();
    write.reset();
}

std::pair<std::string, int64_t> PersistentStore::storedModelAndVersion() {
    auto& read = db_->cached("SELECT value FROM Z_METADATA WHERE name = ?");
    read.bindText(1, "model");
    std::string model = read.step() ? read.columnText(0) : "";
    read.reset();
    read.bindText(1, "version");
    // A fresh file reads as "" and 0.
    int64_t version = read.step() ? read.columnInt64(0) : 0;
    read.reset();
    return {model, version};
}

bool PersistentStore::isUpToDate() {
    auto& named = db_->cached("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ?");
    auto exists = [&](const char* type, const std::string& name) {
        // Resetting before binding means a statement left mid-step by an earlier use does not fail
        // the bind.
        named.reset();
        named.bindText(1, type).bindText(2, name);
        bool found = named.step() && named.columnInt64(0) > 0;
        named.reset();
        return found;
    };
    // Checked first, so a fresh file returns false before any query on Z_METADATA runs.
    if (!exists("table", "Z_METADATA")) return false;
    auto [storedModel, storedVersion] = storedModelAndVersion();
    if (storedModel != model_->name() || storedVersion != model_->version()) return false;
    for (const auto& entity : model_->entities()) {
        std::vector<std::string> existing = columnsOf(entity);
        for (const auto& attribute : entity.attributes())
            if (std::find(existing.begin(), existing.end(), attribute.name) == existing.end()) return false;
        // No columns means no table (a table always has Z_PK), so an entity without attributes
        // still needs its table.
        if (existing.empty()) return false;
        for (const auto& index : entity.indices())
            if (!exists("index", indexName(entity, index))) return false;
    }
    return true;
}

std::vector<std::string> PersistentStore::columnsOf(const EntityDescription& entity) {
    // The table name is bound as a value, so it needs no quoting; a missing table yields no rows.
    auto& columns = db_->cached("SELECT name FROM pragma_table_info(?)");
    columns.bindText(1, entity.name());
    std::vector<std::string> names;
    while (columns.step()) names.push_back(columns.columnText(0));
    columns.reset();
    return names;
}

std::string PersistentStore::indexName(const EntityDescription& entity, const IndexDescription& index) {
    std::string name = "Z_" + entity.name();
    // An entity E with an index on a and b gives Z_E_a_b.
    for (const auto& attribute : index.attributes) name += "_" + attribute;
    return name;
}

void PersistentStore::migrateEntity(const EntityDescription& entity) {
    std::string table = quotedIdentifier(entity.name());
    std::vector<std::string> existing = columnsOf(entity);

    if (existing.empty()) {
        // Z_PK INTEGER PRIMARY KEY makes the row id the key, so an insert without Z_PK gets a new
        // id.
        std::string create = "CREATE TABLE " + table + " (Z_PK INTEGER PRIMARY KEY";
        for (const auto& attribute : entity.attributes())
            create += ", " + quotedIdentifier(attribute.name) + " " + columnType(attribute.type);
        db_->exec(create + ")");
    } else {
        for (const auto& attribute : entity.attributes()) {
            // Existing columns are kept as they are; their types are neither checked nor changed.
            if (std::find(existing.begin(), existing.end(), attribute.name) != existing.end()) continue;
            std::string column = quotedIdentifier(attribute.name);
            db_->exec("ALTER TABLE " + table + " ADD COLUMN " + column + " " + columnType(attribute.type));
            // ADD COLUMN leaves existing rows null, so only a non-null default needs this update
            // of every row.
            if (!attribute.defaultValue.isNull()) {
                Statement fill = db_->prepare("UPDATE " + table + " SET " + column + " = ?");
                fill.bindValue(1, attribute.defaultValue).run();
            }
        }
    }
    for (const auto& index : entity.indices()) {
        std::string columns;
        for (const auto& attribute : index.attributes) columns += (columns.empty() ? "" : ", ") + quotedIdentifier(attribute);
        // IF NOT EXISTS leaves an index that is already present alone.
        db_->exec("CREATE INDEX IF NOT EXISTS " + quotedIdentifier(indexName(entity, index)) + " ON " + table + " (" +
                  columns + ")");
    }
}

}  // namespace store
