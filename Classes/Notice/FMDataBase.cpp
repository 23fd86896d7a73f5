#include "Classes/Notice/FMDataBase.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/Database.h"
#include "Platform/Store/StoreError.h"
#include "Platform/Store/Transaction.h"
#include "Platform/Store/UnreadableFile.h"

namespace {

constexpr const char* kCreateTable =
    "create table if not exists t_status (id integer primary key,dict blob not null,idstr text not null,access_token "
    "text not null)";

struct Connection {
    std::string path;
    std::unique_ptr<store::Database> database;
    // The file the last open found at the path: the one a damage found later belongs to.
    std::optional<store::FileId> openedFile;
};

Connection& connection() {
    static Connection shared;
    return shared;
}

// Another process holding the file answers "busy" after this wait instead of holding up the
// main loop; the cache then reads nothing and stores nothing for that one call.
constexpr std::chrono::milliseconds kBusyWait{100};

void report(const store::StoreError& error) { std::cerr << "notice cache: " << error.what() << std::endl; }

// The columns of "t_status" as the create statement makes them: name, type, not null, key.
struct Column {
    std::string name, type;
    bool notNull, primaryKey;
    bool operator==(const Column&) const = default;
};
const std::vector<Column> kColumns = {{"id", "integer", false, true},
                                      {"dict", "blob", true, false},
                                      {"idstr", "text", true, false},
                                      {"access_token", "text", true, false}};

// "t_status" is missing (the create statement makes it) or is the table the cache writes.
bool tableFits(store::Database& db) {
    auto kind = db.prepare("select type from sqlite_master where name = ? collate nocase");
    kind.bindText(1, "t_status");
    if (!kind.step()) return true;
    if (kind.columnText(0) != "table" || kind.step()) return false;
    std::vector<Column> columns;
    auto info = db.prepare("pragma table_info(t_status)");
    while (info.step())
        columns.push_back({info.columnText(1), fnd::text::toLowerASCII(info.columnText(2)), info.columnInt64(3) != 0,
                           info.columnInt64(5) != 0});
    return columns == kColumns;
}

// The file is made a regular file of ours, owner-only, by the database's open; whatever else
// stood at its name is moved aside, never followed.
std::unique_ptr<store::Database> openCache(const std::string& path) {
    connection().openedFile.reset();
    auto opened = std::make_unique<store::Database>(path);
    connection().openedFile = opened->fileId();
    opened->setBusyTimeout(kBusyWait);
    if (!tableFits(*opened)) throw store::StoreError("\"t_status\" has another shape", store::kOtherShape);
    opened->exec(kCreateTable);
    return opened;
}

// A file that cannot serve as the cache (no database, corrupt, another "t_status") is moved
// aside whole and a new one started: kept, every later store and read would fail for good.
// Only the file found so is moved: when another process of the app moved it first and started
// a new cache at its name, that one is opened.
std::unique_ptr<store::Database> startAfresh(const std::string& path) {
    const store::DamagedFileMove move = store::moveDamagedFileAside(path, connection().openedFile);
    if (move.anotherStands)
        std::cerr << "notice cache: another cache stands at " << path << " by now; opening that one" << std::endl;
    else if (move.movedTo.empty())
        return nullptr;  // it could not be moved
    else
        std::cerr << "notice cache: moved " << path << " to " << move.movedTo << " and started a new one" << std::endl;
    try {
        return openCache(path);
    } catch (const store::StoreError& error) {
        report(error);
        return nullptr;
    }
}

// The open connection for the current documents folder, or null when it cannot be opened now.
// A failed open is not remembered: the next use tries again (a lock held by another process is
// gone by then).
store::Database* database() {
    Connection& held = connection();
    const std::string path = fnd::AppContainer::documentPath(FMDataBase::kFileName);
    if (held.path == path && held.database) return held.database.get();
    held.path = path;
    held.database.reset();
    try {
        held.database = openCache(path);
    } catch (const store::StoreError& error) {
        report(error);
        if (store::isUnreadableFile(error)) held.database = startAfresh(path);
    }
    return held.database.get();
}

// Runs `work` on the connection. A file found damaged by it is moved aside (once) and the work
// done again in a new cache, so that what was being stored is kept. Answers `otherwise` when
// there is no connection or the work failed.
template <typename Result, typename Work>
Result withCache(Result otherwise, Work work) {
    store::Database* db = database();
    if (!db) return otherwise;
    try {
        return work(*db);
    } catch (const store::StoreError& error) {
        report(error);
        if (!store::isUnreadableFile(error)) return otherwise;
    }
    Connection& held = connection();
    held.database.reset();  // closed before its file moves
    held.database = startAfresh(held.path);
    if (!held.database) return otherwise;
    try {
        return work(*held.database);
    } catch (const store::StoreError& error) {
        report(error);
        return otherwise;
    }
}

std::vector<BaseModel1> readRows(store::Statement& statement) {
    std::vector<BaseModel1> rows;
    while (statement.step()) {
        store::Blob bytes = statement.columnBlob(0);
        auto dictionary = fnd::json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // A row that is not a stored record is passed over.
        if (dictionary && dictionary->is_object()) rows.push_back(BaseModel1::initWithDictionary(*dictionary));
    }
    return rows;
}

// Numeric message ids are padded so that they order like numbers inside one second.
std::string orderedMessageId(const std::string& id) {
    bool digits = !id.empty() && id.size() <= 20 && id.find_first_not_of("0123456789") == std::string::npos;
    return digits ? std::string(20 - id.size(), '0') + id : id;
}

}  // namespace

std::optional<fnd::Date> FMDataBase::stringConversionStr(const std::string& cmCreateTime) {
    auto local = fnd::DateFormatter("yyyy-MM-dd HH:mm:ss").date(cmCreateTime);
    if (!local) return std::nullopt;
    const double offset = fnd::TimeZone::secondsFromGMT(local->timeIntervalSince1970());
    return local->addingTimeInterval(offset);
}

std::string FMDataBase::timeKey(const std::string& cmCreateTime) {
    auto moved = stringConversionStr(cmCreateTime);
    const double seconds = moved ? std::trunc(moved->timeIntervalSince1970()) : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%f", seconds);
    return text;
}

std::string FMDataBase::rowKey(const BaseModel1& message) {
    return timeKey(textOf(message.cmCreateTime)) + "#" + orderedMessageId(textOf(message.cmId));
}

std::string FMDataBase::cacheAccountKey(int type, int64_t classId) {
    const std::string accountId = fnd::json::text(fnd::UserDefaults::standard().objectForKey("aId"));
    return std::to_string(type) + accountId + "@" + std::to_string(classId);
}

void FMDataBase::saveMessage(std::vector<BaseModel1>& messages, int type, int64_t classId) {
    struct Row {
        std::string dict, key;
    };
    std::vector<Row> rows;
    for (BaseModel1& message : messages) {
        // The dictionary is taken before the time key is set on the record.
        rows.push_back({message.dictionary().dump(), rowKey(message)});
        message.dcmCreateTime = timeKey(textOf(message.cmCreateTime));
    }
    const std::string account = cacheAccountKey(type, classId);
    withCache(false, [&](store::Database& db) {
        if (rows.empty()) return true;  // nothing to write: no lock to wait for
        // The page is written in one transaction: a file another process holds is waited for
        // once, not once per row, and the page is then given up whole.
        store::Transaction page(db);
        for (const Row& row : rows) {
            try {
                db.cached("delete from t_status where access_token = ? and idstr = ?").bindText(1, account).bindText(2, row.key).run();
                db.cached("insert into t_status (dict,access_token,idstr) values(?,?,?)")
                    .bindBlob(1, row.dict.data(), row.dict.size())
                    .bindText(2, account)
                    .bindText(3, row.key)
                    .run();
            } catch (const store::StoreError& error) {
                // A damaged file stops the whole page (it is stored again in the new cache), so
                // does a held one or a failure that ended the transaction; a row refused alone is
                // passed over.
                if (store::isUnreadableFile(error) || store::isBusyFile(error) || !db.inTransaction()) throw;
                report(error);
            }
        }
        page.commit();
        return true;
    });
}

std::vector<BaseModel1> FMDataBase::MessageWithParameter(const TCMessageParam& param, int type, int64_t classId) {
    const std::string account = cacheAccountKey(type, classId);
    return withCache(std::vector<BaseModel1>{}, [&](store::Database& db) {
        if (param.since_id) {
            auto& statement = db.cached(
                "select dict from t_status where access_token = ? and idstr > ? order by idstr desc limit 10");
            statement.bindText(1, account).bindText(2, *param.since_id);
            return readRows(statement);
        }
        if (param.max_id) {
            auto& statement = db.cached(
                "select dict from t_status where access_token = ? and idstr < ? order by idstr desc limit 10");
            statement.bindText(1, account).bindText(2, *param.max_id);
            return readRows(statement);
        }
        auto& statement = db.cached("select dict from t_status where access_token = ? order by idstr desc limit 10");
        statement.bindText(1, account);
        return readRows(statement);
    });
}

void FMDataBase::deleteAllwithtype(int type, int64_t classId) {
    const std::string account = cacheAccountKey(type, classId);
    withCache(false, [&](store::Database& db) {
        db.cached("delete from t_status where access_token = ?").bindText(1, account).run();
        return true;
    });
}

void FMDataBase::close() {
    connection().database.reset();
    connection().path.clear();
}

bool FMDataBase::deleteAType(int type, int64_t classId, const BaseModel1& message) {
    const std::string account = cacheAccountKey(type, classId);
    const bool failed = withCache(true, [&](store::Database& db) {
        db.cached("delete from t_status where access_token = ? and idstr = ?").bindText(1, account).bindText(2, rowKey(message)).run();
        return false;
    });
    return failed;
}
