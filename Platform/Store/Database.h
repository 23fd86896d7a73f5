#pragma once
// An open SQLite connection (RAII). Values are bound to prepared statements, never written
// into SQL text; exec() is for schema statements and pragmas only.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Store/Statement.h"
#include "Platform/Store/UnreadableFile.h"

struct sqlite3;

namespace store {

class Database {
public:
    enum class OpenMode { ReadOnly, ReadWrite, ReadWriteCreate };

    // Throws StoreError when the file cannot be opened.
    explicit Database(const std::string& path, OpenMode mode = OpenMode::ReadWriteCreate);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Schema statements and pragmas: no values from outside ever go in here.
    void exec(std::string_view schemaSql);

    Statement prepare(std::string_view sql);

    // A statement prepared once per connection and reused: it comes back reset, its
    // bindings cleared. Valid until the database is closed.
    Statement& cached(const std::string& sql);
    // The same statement as cached() gives, as its last user left it: for callers that bind
    // every parameter and always rewind the statement when done.
    Statement& cachedAsLeft(const std::string& sql);

    void setBusyTimeout(std::chrono::milliseconds timeout);

    int64_t lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    const std::string& path() const { return path_; }
    // The file this connection opened (nullopt for a database in memory, or when another file
    // stood at the path right after the opening).
    const std::optional<FileId>& fileId() const { return fileId_; }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string path_;
    std::optional<FileId> fileId_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

}  // namespace store
