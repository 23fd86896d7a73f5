#include "Platform/Store/Database.h"

#include <sqlite3.h>

#include <cstdlib>

#include "Platform/Store/StoreError.h"
#include "Platform/Store/UnreadableFile.h"

namespace store {

namespace {

int openFlags(Database::OpenMode mode) {
    switch (mode) {
        case Database::OpenMode::ReadOnly: return SQLITE_OPEN_READONLY;
        case Database::OpenMode::ReadWrite: return SQLITE_OPEN_READWRITE;
        case Database::OpenMode::ReadWriteCreate: break;
    }
    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

bool isFilePath(const std::string& path) {
    return !path.empty() && path != ":memory:" && path.compare(0, 5, "file:") != 0;
}

// The path with its folder resolved: SQLite refuses a link anywhere in a path opened with
// SQLITE_OPEN_NOFOLLOW, and a container may well lie in a linked folder. Only the file's own
// name is then left for that refusal. The path as given when its folder cannot be resolved.
std::string withRealFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return path;
    std::string resolved = real;
    std::free(real);
    if (resolved.back() != '/') resolved += '/';
    return resolved + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

// The file the connection opened, as it stands at `path`; nullopt when another stands there
// by now (SQLite compares the file it holds open with the one at the name).
std::optional<FileId> openedFileId(sqlite3* db, const std::string& path) {
    std::optional<FileId> standing = fileIdAt(path);
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved) return std::nullopt;
    return standing;
}

}  // namespace

Database::Database(const std::string& path, OpenMode mode) : path_(path) {
    // A store holds people's names and messages. SQLite gives its journals (-wal, -shm) the
    // mode of the file, so the file is made owner-only before SQLite first opens it; SQLite
    // would follow a link standing at any of these names, so such a thing is moved aside.
    if (isFilePath(path) && mode != OpenMode::ReadOnly) {
        if (!makeOwnFile(path, mode == OpenMode::ReadWriteCreate))
            throw StoreError("cannot open " + path + ": no file of ours can stand there",
                             SQLITE_CANTOPEN);
        for (const char* journal : {"-wal", "-shm", "-journal"}) makeOwnFile(path + journal, false);
    }
    // The file checked above is opened by its name: SQLite must not follow a link that took its
    // place meanwhile.
    const bool isFile = isFilePath(path);
    const int flags = openFlags(mode) | SQLITE_OPEN_NOMUTEX | (isFile ? SQLITE_OPEN_NOFOLLOW : 0);
    int code = sqlite3_open_v2(isFile ? withRealFolder(path).c_str() : path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        std::string message = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw StoreError(message, code & 0xff);
    }
    sqlite3_extended_result_codes(db_, 0);
    if (isFile) fileId_ = openedFileId(db_, path);
}

Database::~Database() {
    cache_.clear();  // statements first: they belong to the connection
    sqlite3_close_v2(db_);
}

void Database::exec(std::string_view schemaSql) {
    char* error = nullptr;
    std::string sql(schemaSql);
    int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        std::string message = "\"" + sql + "\" failed: " + (error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw StoreError(message, code & 0xff);
    }
}

Statement Database::prepare(std::string_view sql) { return Statement(db_, sql); }

Statement& Database::cached(const std::string& sql) {
    auto found = cache_.find(sql);
    if (found != cache_.end()) {
        found->second->reset();
        return *found->second;
    }
    auto statement = std::make_unique<Statement>(db_, sql);
    return *cache_.emplace(sql, std::move(statement)).first->second;
}

Statement& Database::cachedAsLeft(const std::string& sql) {
    auto found = cache_.find(sql);
    if (found != cache_.end()) return *found->second;
    return cached(sql);
}

void Database::setBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

}  // namespace store
