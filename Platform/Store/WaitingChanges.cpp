/*
 * Keeps batches of waiting changes in a small SQLite file with three tables, batches, changes and
 * changeValues, each linked to its parent by rowid. read() first makes the path one of our own
 * files, then checks the application_id mark and each table before loading the rows into
 * WaitingBatch structs. A file that fails those checks is moved aside. append() reads every batch,
 * adds one, writes the whole list to "<path>.tmp", flushes it and renames it over the file, so the
 * existing file is never written into.
 */
#include "Platform/Store/WaitingChanges.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <map>

#include "Platform/Store/Database.h"
#include "Platform/Store/StoreError.h"
#include "Platform/Store/Transaction.h"
#include "Platform/Store/UnreadableFile.h"

namespace store {

namespace {

// The mark of a file of waiting changes (its PRAGMA application_id).
constexpr int kFileMark = 0x57414954;
constexpr const char* kTableNames[] = {"batches", "changes", "changeValues"};
constexpr const char* kTables[] = {
    "CREATE TABLE batches (batchId TEXT NOT NULL, storeId TEXT NOT NULL)",
    "CREATE TABLE changes (batch INTEGER NOT NULL, kind INTEGER NOT NULL, entity TEXT NOT NULL, "
    "targetRow INTEGER NOT NULL)",
    "CREATE TABLE changeValues (change INTEGER NOT NULL, attribute TEXT NOT NULL, value)",
};

bool stands(const std::string& path) {
    struct stat st {};
    // lstat does not follow a link. Any failure other than ENOENT also counts as standing, so an
    // entry that cannot be examined is never treated as free.
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

[[noreturn]] void throwNotOurs(const std::string& path, const std::string& why) {
    // The kOtherShape code makes isUnreadableFile accept this error, so read() moves such a file
    // aside instead of failing.
    throw StoreError(path + " holds no waiting changes: " + why, kOtherShape);
}

std::vector<WaitingBatch> readBatches(Database& file) {
    auto mark = file.prepare("PRAGMA application_id");
    if (!mark.step() || mark.columnInt64(0) != kFileMark) throwNotOurs(file.path(), "it is not marked as such");
    auto table = file.prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ?");
    for (const char* name : kTableNames) {
        // The statement is reset and rebound for each name. Each of the three names must appear
        // exactly once as a table.
        table.reset();
        table.bindText(1, "table").bindText(2, name);
        if (!table.step() || table.columnInt64(0) != 1) throwNotOurs(file.path(), std::string("no table ") + name);
    }

    std::vector<WaitingBatch> batches;
    // A change's batch column holds the batches rowid that writeBatches stored, so it is mapped
    // here to the batch's index.
    std::map<int64_t, size_t> batchAt;  // row -> position in `batches`
    auto batchRows = file.prepare("SELECT rowid, batchId, storeId FROM batches ORDER BY rowid");
    while (batchRows.step()) {
        batchAt[batchRows.columnInt64(0)] = batches.size();
        batches.push_back({batchRows.columnText(1), batchRows.columnText(2), {}});
    }
    // Pointers are taken only after every change is loaded, because push_back on a batch's list
    // can reallocate and leave earlier pointers dangling.
    std::map<int64_t, WaitingChange*> changeAt;  // filled once every change is in place
    std::vector<std::pair<int64_t, std::pair<size_t, size_t>>> changeRows;
    auto changes = file.prepare("SELECT rowid, batch, kind, entity, targetRow FROM changes ORDER BY rowid");
    while (changes.step()) {
        auto batch = batchAt.find(changes.columnInt64(1));
        const int64_t kind = changes.columnInt64(2);
        // A kind outside 0..2 has no WaitingChange::Kind, and a batch rowid not seen above belongs
        // to no batch. Either one refuses the whole file.
        if (batch == batchAt.end() || kind < 0 || kind > 2) throwNotOurs(file.path(), "a change of no batch or kind");
        auto& list = batches[batch->second].changes;
        changeRows.push_back({changes.columnInt64(0), {batch->second, list.size()}});
        list.push_back({static_cast<WaitingChange::Kind>(kind), changes.columnText(3), changes.columnInt64(4), {}});
    }
    // For example, a row recorded as {7, {0, 2}} maps rowid 7 to the third change of the first
    // batch.
    for (const auto& [row, at] : changeRows) changeAt[row] = &batches[at.first].changes[at.second];
    auto values = file.prepare("SELECT change, attribute, value FROM changeValues ORDER BY rowid");
    while (values.step()) {
        auto change = changeAt.find(values.columnInt64(0));
        if (change == changeAt.end()) throwNotOurs(file.path(), "a value of no change");
        // Rows come back in rowid order, so each change's values keep the order in which they were
        // written.
        change->second->values.emplace_back(values.columnText(1), values.columnValue(2));
    }
    return batches;
}

void writeBatches(Database& file, const std::vector<WaitingBatch>& batches) {
    // Written whole under a name of its own, then renamed: it needs no journal.
    file.exec("PRAGMA journal_mode = OFF");
    file.exec("PRAGMA application_id = " + std::to_string(kFileMark));
    for (const char* create : kTables) file.exec(create);
    // All inserts go into one transaction, so the rows are committed together rather than one by
    // one. A throw reaches append(), which unlinks the temporary file.
    Transaction transaction(file);
    auto& addBatch = file.cached("INSERT INTO batches (batchId, storeId) VALUES (?, ?)");
    auto& addChange = file.cached("INSERT INTO changes (batch, kind, entity, targetRow) VALUES (?, ?, ?, ?)");
    auto& addValue = file.cached("INSERT INTO changeValues (change, attribute, value) VALUES (?, ?, ?)");
    for (const auto& batch : batches) {
        addBatch.reset();
        addBatch.bindText(1, batch.id).bindText(2, batch.storeId).run();
        // This rowid is stored in each change's batch column, and readBatches matches on it. The
        // same holds for changeRow below.
        const int64_t batchRow = file.lastInsertRowId();
        for (const auto& change : batch.changes) {
            addChange.reset();
            addChange.bindInt64(1, batchRow)
                .bindInt64(2, static_cast<int64_t>(change.kind))
                .bindText(3, change.entity)
                .bindInt64(4, change.rowId)
                .run();
            const int64_t changeRow = file.lastInsertRowId();
            for (const auto& [attribute, value] : change.values) {
                addValue.reset();
                addValue.bindInt64(1, changeRow).bindText(2, attribute).bindValue(3, value).run();
            }
        }
    }
    transaction.commit();
}

// Flushes what was written to the file or folder at `path` to the disk.
bool flushToDisk(const std::string& path, int kind) {
    // O_NOFOLLOW makes open fail on a link rather than flush its target. `kind` adds O_DIRECTORY
    // when a folder is flushed.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | kind);
    if (fd < 0) return false;
    bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // For example, "a/b-waiting" gives "a", "/x" gives "/", and "x" gives ".".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// For example, "/data/s.sqlite" becomes "/data/s.sqlite-waiting".
WaitingChanges::WaitingChanges(const std::string& storePath) : path_(storePath + "-waiting") {}

bool WaitingChanges::exists() const { return stands(path_); }

std::vector<WaitingBatch> WaitingChanges::read() const {
    // Whatever stands at the name and is not a file of ours is moved aside, never followed.
    if (!makeOwnFile(path_, false))
        throw StoreError("cannot open " + path_ + ": no file of ours can stand there", SQLITE_CANTOPEN);
    // Once makeOwnFile has passed without creating anything, nothing at the name means there are
    // no batches.
    if (!exists()) return {};
    try {
        Database file(path_, Database::OpenMode::ReadWrite);
        return readBatches(file);
    } catch (const StoreError& error) {
        // Any other error, such as a busy file, is rethrown and the file stays where it is.
        if (!isUnreadableFile(error)) throw;
        const std::string aside = moveAside(path_);
        // When the file cannot be moved aside, the original read error is thrown instead.
        if (aside.empty()) throw;
        std::cerr << "store: cannot read the waiting changes in " << path_ << " (" << error.what() << "); moved it to "
                  << aside << "\n";
        return {};
    }
}

bool WaitingChanges::append(const WaitingBatch& batch) const {
    std::vector<WaitingBatch> batches;
    try {
        // When read() moved an unreadable file aside, it returns no batches, so the new file holds
        // only this batch.
        batches = read();
    } catch (const StoreError& error) {
        std::cerr << "store: cannot add to the waiting changes in " << path_ << ": " << error.what() << "\n";
        return false;
    }
    batches.push_back(batch);

    const std::string temporary = path_ + ".tmp";
    // A write cut short before never took the file's place; it is kept aside, not written into.
    if (stands(temporary) && moveAside(temporary).empty()) {
        std::cerr << "store: cannot write the waiting changes: " << temporary << " is in the way\n";
        return false;
    }
    try {
        Database file(temporary);
        writeBatches(file, batches);
    } catch (const StoreError& error) {
        ::unlink(temporary.c_str());
        std::cerr << "store: cannot write the waiting changes to " << temporary << ": " << error.what() << "\n";
        return false;
    }
    // The data is flushed before the rename, and rename swaps the name in one step. On either
    // failure the old file at path_ stays as it was.
    if (!flushToDisk(temporary, 0) || ::rename(temporary.c_str(), path_.c_str()) != 0) {
        ::unlink(temporary.c_str());
        std::cerr << "store: cannot put the waiting changes in place at " << path_ << "\n";
        return false;
    }
    // The folder is flushed so that the rename itself is kept. Its result is ignored because the
    // file is already in place.
    flushToDisk(folderOf(path_), O_DIRECTORY);  // the new name too
    return true;
}

void WaitingChanges::remove() const { ::unlink(path_.c_str()); }

}  // namespace store
