/*
 * Owns one prepared SQLite statement and turns every SQLite failure into a StoreError carrying the
 * SQL text and the primary result code. A statement is prepared once and then used in cycles:
 * bind, step until it answers false (or run), then reset or rewind before the next use. Step
 * leaves the statement where it stopped. Binds return the statement so they can be chained. The
 * column readers read the current row, so they mean something only after step answered true. The
 * object is move-only and finalizes its statement when destroyed.
 */
#include "Platform/Store/Statement.h"

#include <sqlite3.h>

#include <utility>

#include "Platform/Store/StoreError.h"

namespace store {

Statement::Statement(sqlite3* db, std::string_view sql) {
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused many times.
    int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                  &stmt_, nullptr);
    if (code != SQLITE_OK) {
        std::string message = std::string("cannot prepare \"") + std::string(sql) + "\": " + sqlite3_errmsg(db);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        // The mask keeps the primary code, so an extended code such as SQLITE_IOERR_READ (266)
        // becomes SQLITE_IOERR (10).
        throw StoreError(message, code & 0xff);
    }
    // SQL that holds no statement, such as an empty string or only a comment, prepares with
    // SQLITE_OK but gives no handle.
    if (!stmt_) throw StoreError("cannot prepare an empty statement");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The moved-from object keeps a null handle, and finalizing null does nothing, so its destructor
// is harmless.
Statement::Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // The self-check stops a self-move from finalizing the handle it is about to keep.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

// Turns a non-OK code into a StoreError that names the failed call and the SQL, with the message
// taken from the statement's own connection.
void Statement::check(int code, const char* what) const {
    if (code == SQLITE_OK) return;
    sqlite3* db = sqlite3_db_handle(stmt_);
    throw StoreError(std::string(what) + " failed in \"" + sql() + "\": " + sqlite3_errmsg(db), code & 0xff);
}

Statement& Statement::bindInt64(int index, int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}

Statement& Statement::bindDouble(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value), "bind");
    return *this;
}

Statement& Statement::bindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's string may go away right
    // after the call.
    check(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8), "bind");
    return *this;
}

Statement& Statement::bindBlob(int index, const void* bytes, size_t size) {
    // A zero-length blob is still a blob, not a null.
    if (size == 0) {
        // Passing a null pointer to the blob bind would bind NULL, and an empty Blob may hand over
        // a null data pointer, so a zero-length blob goes through zeroblob.
        check(sqlite3_bind_zeroblob(stmt_, index, 0), "bind");
    } else {
        check(sqlite3_bind_blob64(stmt_, index, bytes, size, SQLITE_TRANSIENT), "bind");
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

Statement& Statement::bindValue(int index, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null: return bindNull(index);
        case Value::Kind::Int64: return bindInt64(index, value.asInt64());
        case Value::Kind::Double: return bindDouble(index, value.asDouble());
        case Value::Kind::Text: return bindText(index, value.asText());
        case Value::Kind::Blob: return bindBlob(index, value.asBlob());
    }
    // Reached only for a kind outside the enum, and then nothing is bound.
    return *this;
}

Statement& Statement::bindValueInPlace(int index, const Value& value) {
    // With SQLITE_STATIC, SQLite keeps pointing into the Value's own storage. Empty text is still
    // bound here, because a string's data() is never null.
    if (value.kind() == Value::Kind::Text) {
        std::string_view text = value.asText();
        check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8), "bind");
        return *this;
    }
    // An empty blob falls through to bindValue, whose zeroblob path keeps it from being bound as
    // NULL.
    if (value.kind() == Value::Kind::Blob && !value.asBlob().empty()) {
        check(sqlite3_bind_blob64(stmt_, index, value.asBlob().data(), value.asBlob().size(), SQLITE_STATIC), "bind");
        return *this;
    }
    return bindValue(index, value);
}

// The common kinds are bound inline, while Null and Blob go through bindValueInPlace, which checks
// its own result. For example, [5, "a", null] binds ?1 = 5, ?2 = "a" by pointer, and ?3 = NULL.
Statement& Statement::bindAllInPlace(const Value* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Value& value = values[i];
        int index = static_cast<int>(i) + 1;
        int code;
        switch (value.kind()) {
            case Value::Kind::Int64: code = sqlite3_bind_int64(stmt_, index, value.asInt64()); break;
            case Value::Kind::Double: code = sqlite3_bind_double(stmt_, index, value.asDouble()); break;
            case Value::Kind::Text: {
                const std::string& text = value.asText();
                code = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
            default: bindValueInPlace(index, value); continue;
        }
        if (code != SQLITE_OK) check(code, "bind");
    }
    return *this;
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

bool Statement::step() {
    // SQLITE_ROW and SQLITE_DONE are the only results that are not errors; anything else throws.
    int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    sqlite3* db = sqlite3_db_handle(stmt_);
    std::string message = sql();
    message.insert(0, 1, '"');
    message.append("\" failed: ").append(sqlite3_errmsg(db));
    // The reset after a failure makes the statement usable again, so a reused statement is not
    // stuck in its failed run.
    sqlite3_reset(stmt_);
    throw StoreError(message, code & 0xff);
}

void Statement::run() {
    // Any rows the statement yields are stepped over and dropped.
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // Clearing sets every parameter back to NULL, which also drops any pointers bound in place.
    sqlite3_clear_bindings(stmt_);
}

// Keeps in-place bindings, so the values they point to must still be alive when the statement runs
// again.
void Statement::rewind() { sqlite3_reset(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

// Searches columns by name one by one, and with duplicate names the first column wins. The
// name-based readers repeat this search on every call.
int Statement::columnIndex(std::string_view name) const {
    int count = columnCount();
    for (int column = 0; column < count; ++column) {
        const char* columnName = sqlite3_column_name(stmt_, column);
        if (columnName && name == columnName) return column;
    }
    throw StoreError("no column \"" + std::string(name) + "\" in \"" + sql() + "\"");
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int64_t Statement::columnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

// Any stored type is converted to text. A null column gives an empty string, the same as stored
// empty text, and columnTextOrNull tells the two apart. The length is read after the text, so
// bytes after an embedded zero are kept.
std::string Statement::columnText(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::string> Statement::columnTextOrNull(int column) const {
    // A null column gives no text; any other value (a number too) is read as text.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return std::nullopt;
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::string_view> Statement::columnTextView(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return std::nullopt;
    return std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

// Reads by position: values[i] comes from column first + i. A value is set only when its column is
// not null, so for a null column it stays as it was.
void Statement::readColumns(int first, const Value::Kind* kinds, Value* values, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
        int column = first + static_cast<int>(i);
        switch (kinds[i]) {
            case Value::Kind::Text:
                if (auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)))
                    values[i].setText(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))));
                break;
            case Value::Kind::Int64:
                if (sqlite3_column_type(stmt_, column) != SQLITE_NULL) values[i].setInt64(sqlite3_column_int64(stmt_, column));
                break;
            case Value::Kind::Double:
                if (sqlite3_column_type(stmt_, column) != SQLITE_NULL) values[i].setDouble(sqlite3_column_double(stmt_, column));
                break;
            case Value::Kind::Blob:
                if (sqlite3_column_type(stmt_, column) != SQLITE_NULL) values[i].setBlob(columnBlob(column));
                break;
            case Value::Kind::Null: break;
        }
    }
}

Blob Statement::columnBlob(int column) const {
    auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    // SQLite gives a null pointer for a zero-length blob as well as for null, so both give an
    // empty Blob here; readColumns checks the type first to tell them apart.
    if (!bytes) return {};
    return Blob(bytes, bytes + sqlite3_column_bytes(stmt_, column));
}

Value Statement::columnValue(int column) const {
    // The result follows the value's stored type, not the column's declared type, and SQLITE_NULL
    // falls to a default-constructed Value.
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER: return columnInt64(column);
        case SQLITE_FLOAT: return columnDouble(column);
        case SQLITE_TEXT: return columnText(column);
        case SQLITE_BLOB: return columnBlob(column);
        default: return {};
    }
}

std::string Statement::sql() const {
    // A moved-from statement has no handle and reports empty SQL.
    const char* text = stmt_ ? sqlite3_sql(stmt_) : nullptr;
    return text ? text : "";
}

}  // namespace store
