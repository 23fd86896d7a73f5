#pragma once
// A prepared statement. Values reach SQL only through the bind calls (never as SQL text).
// Parameter indices start at 1, column indices at 0, as in SQLite.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Store/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bindInt64(int index, int64_t value);
    Statement& bindDouble(int index, double value);
    Statement& bindText(int index, std::string_view value);
    Statement& bindBlob(int index, const void* bytes, size_t size);
    Statement& bindBlob(int index, const Blob& bytes) { return bindBlob(index, bytes.data(), bytes.size()); }
    Statement& bindNull(int index);
    Statement& bindValue(int index, const Value& value);
    // Binds text and bytes without copying them: the value must stay as it is until the
    // statement has run and been rewound or rebound.
    Statement& bindValueInPlace(int index, const Value& value);
    // Binds `count` values to the parameters 1...count as bindValueInPlace does.
    Statement& bindAllInPlace(const Value* values, size_t count);
    int parameterCount() const;

    // Answers true while a row is ready, false when the statement is done; throws on error.
    bool step();
    // Steps to the end (for statements that return no rows).
    void run();
    // Makes the statement ready to run again, its bindings cleared.
    void reset();
    // Makes the statement ready to run again, keeping its bindings (each is bound anew).
    void rewind();

    int columnCount() const;
    std::string columnName(int column) const;
    int columnIndex(std::string_view name) const;  // throws when no column has that name

    bool isNull(int column) const;
    int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    std::optional<std::string> columnTextOrNull(int column) const;  // nullopt for a null
    // The column's text without a copy, valid until the next step or reset; nullopt for a null.
    std::optional<std::string_view> columnTextView(int column) const;
    // Reads the columns first...first + count - 1 into `values` (null values), each as the
    // kind given for it: Text reads any value but a null as text, Int64 and Double convert
    // numbers, Blob reads bytes; a null column leaves its value null.
    void readColumns(int first, const Value::Kind* kinds, Value* values, size_t count) const;
    Blob columnBlob(int column) const;
    Value columnValue(int column) const;  // by the stored type of the column's value

    bool isNull(std::string_view name) const { return isNull(columnIndex(name)); }
    int64_t columnInt64(std::string_view name) const { return columnInt64(columnIndex(name)); }
    double columnDouble(std::string_view name) const { return columnDouble(columnIndex(name)); }
    std::string columnText(std::string_view name) const { return columnText(columnIndex(name)); }
    Blob columnBlob(std::string_view name) const { return columnBlob(columnIndex(name)); }
    Value columnValue(std::string_view name) const { return columnValue(columnIndex(name)); }

    std::string sql() const;

private:
    void check(int code, const char* what) const;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace store
