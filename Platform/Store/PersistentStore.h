#pragma once
// The SQLite file behind the object store, opened with a model. Each entity is a table of
// the same name (the row id in "Z_PK", one column per attribute); the model's name and
// version are kept in the table "Z_METADATA".
//
// Opening brings the file up to the model (lightweight migration): missing tables are
// created, attributes the file lacks are added as columns and the rows already stored get
// the attribute's default value, declared indices are created; all in one transaction. A
// file already at the model is only read, so another program holding it does not stop the
// opening.
// A file that is not a database, is corrupt, or was written by another model or a newer
// version is moved aside (renamed "<file>.unreadable-<n>", UnreadableFile.h) with a message on
// stderr, and a new store is created in its place; when it cannot be moved, the error is
// thrown. Other failures (no such folder, a file to migrate that another program holds) are
// thrown as StoreError and leave the file alone.
//
// Every statement runs on the main loop, so none waits long for a file another connection
// holds: after kBusyWait (or the wait set by setBusyWait) it fails as busy (SQLITE_BUSY) and the
// caller tries again later. A store made by openWhenFree() whose file is held that way is not
// open yet and opens at a later openIfFree().
//
// A new file gets an id of its own in Z_METADATA (storeId()): changes kept by row id for a later
// start name the file they belong to, so they are never applied to a file that replaced it.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Store/Database.h"
#include "Platform/Store/Model.h"
#include "Platform/Store/StoreError.h"
#include "Platform/Store/UnreadableFile.h"

namespace store {

class PersistentStore {
public:
    static constexpr std::chrono::milliseconds kBusyWait{50};

    static std::shared_ptr<PersistentStore> open(const std::string& path, std::shared_ptr<const Model> model);
    // open(), but a file another connection holds (busy, locked) leaves the store not open yet
    // instead of failing.
    static std::shared_ptr<PersistentStore> openWhenFree(const std::string& path, std::shared_ptr<const Model> model);
    bool isOpen() const { return db_ != nullptr; }
    // Opens a store that is not open yet as open() does; false while its file is still held.
    // Other failures are thrown. An open store answers true at once.
    bool openIfFree();

    // How long each statement (and an opening) waits for a file another connection holds
    // before it fails as busy.
    void setBusyWait(std::chrono::milliseconds wait);

    // The open file turned out damaged (a read or write met SQLITE_CORRUPT or SQLITE_NOTADB):
    // closes it, moves it aside whole and creates a new store in its place, as open() does for
    // a file it cannot read. Throws (keeping the old file open) when it cannot be moved. When
    // another file stands at the path by now (another connection to the damaged file moved it
    // aside first and started a new store), nothing is moved: that file is opened instead.
    void replaceDamagedFile(const StoreError& damage);

    // Throws when the file is closed (it was damaged and could be neither moved nor reopened).
    Database& database() {
        if (!db_) throw StoreError("the store file " + path_ + " is closed");
        return *db_;
    }
    const Model& model() const { return *model_; }
    const std::shared_ptr<const Model>& sharedModel() const { return model_; }
    const std::string& path() const { return path_; }
    // Where the last unreadable file was moved (on opening or later); empty when none was.
    const std::string& movedAsidePath() const { return movedAsidePath_; }
    // The id of the open file, made with it; empty for a file made before files had ids.
    const std::string& storeId() const { return storeId_; }
    // A value of Z_METADATA by name ("" when there is none); a value written belongs to the
    // caller's transaction.
    std::string metadata(const std::string& name);
    void setMetadata(const std::string& name, const std::string& value);

    // The statements of one entity (by its position in the model).
    struct EntitySql {
        std::string insert;        // all attribute columns, in order
        std::string update;        // all attribute columns, then Z_PK
        std::string remove;        // by Z_PK
        std::string selectPrefix;  // SELECT Z_PK, columns... FROM table
        std::string countPrefix;   // SELECT COUNT(*) FROM table
    };
    const EntitySql& sql(size_t entityIndex) const { return sql_[entityIndex]; }

private:
    PersistentStore(std::string path, std::shared_ptr<const Model> model);
    // Opens the file, moving an unreadable one aside and starting over.
    void openOrStartOver();
    void openAndMigrate();
    // Moves the closed file aside (throws `error` when it cannot, the file still standing) and
    // opens a new one; when another file stands at the path by now, opens that one.
    void moveAsideAndStartOver(const char* what, const StoreError& error);
    void migrateEntity(const EntityDescription& entity);
    // Whether the file holds the model as it is: its name and version, every table, column
    // and index.
    bool isUpToDate();
    // The model's name and version as Z_METADATA holds them ("" and 0 when missing).
    std::pair<std::string, int64_t> storedModelAndVersion();
    std::vector<std::string> columnsOf(const EntityDescription& entity);
    static std::string indexName(const EntityDescription& entity, const IndexDescription& index);

    std::string path_;
    std::shared_ptr<const Model> model_;
    std::unique_ptr<Database> db_;
    std::vector<EntitySql> sql_;
    std::string movedAsidePath_;
    // The file the last opening found at the path: the one a damage found later belongs to.
    std::optional<FileId> openedFile_;
    std::string storeId_;
    std::chrono::milliseconds busyWait_ = kBusyWait;
};

}  // namespace store
