#include "Classes/Notice/FMDataBase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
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
#include "Platform/Store/UnreadableFile.h"

namespace {

constexpr const char* kCreateTable =
    "create table if not exists t_status (id integer primary key,dict blob not null,idstr text not null,access_token "
    "text not null)";

struct Connection {
    std::string path;
    std::unique_ptr<store::Database> database;
};

Connection& connection() {
    static Connection shared;
    return shared;
}

// The file is made readable by its owner only before SQLite opens it (its journal takes the
// same mode).
void restrictFileMode(const std::string& path) {
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    ::chmod(path.c_str(), 0600);
}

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

std::unique_ptr<store::Database> openCache(const std::string& path) {
    restrictFileMode(path);
    auto opened = std::make_unique<store::Database>(path);
    if (!tableFits(*opened)) throw store::StoreError("\"t_status\" has another shape", store::kOtherShape);
    opened->exec(kCreateTable);
    return opened;
}

// A file that cannot serve as the cache (no database, corrupt, another "t_status") is moved
// aside and a new one started: kept, every later store and read would fail for good.
std::unique_ptr<store::Database> startAfresh(const std::string& path, const store::StoreError& why) {
    if (!store::isUnreadableFile(why)) return nullptr;
    const std::string aside = store::moveAside(path);
    if (aside.empty()) return nullptr;
    std::cerr << "notice cache: moved " << path << " to " << aside << " and started a new one" << std::endl;
    try {
        return openCache(path);
    } catch (const store::StoreError& error) {
        std::cerr << "notice cache: " << error.what() << std::endl;
        return nullptr;
    }
}

// The open connection for the current documents folder, or null when it cannot be opened.
store::Database* database() {
    Connection& held = connection();
    const std::string path = fnd::AppContainer::documentPath(FMDataBase::kFileName);
    if (held.path == path) return held.database.get();
    held.path = path;
    held.database.reset();
    try {
        held.database = openCache(path);
    } catch (const store::StoreError& error) {
        std::cerr << "notice cache: " << error.what() << std::endl;
        held.database = startAfresh(path, error);
    }
    return held.database.get();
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
    store::Database* db = database();
    const std::string account = cacheAccountKey(type, classId);
    for (BaseModel1& message : messages) {
        // The dictionary is taken before the time key is set on the record.
        const std::string dict = message.dictionary().dump();
        const std::string key = rowKey(message);
        message.dcmCreateTime = timeKey(textOf(message.cmCreateTime));
        if (!db) continue;
        try {
            db->cached("delete from t_status where access_token = ? and idstr = ?").bindText(1, account).bindText(2, key).run();
            db->cached("insert into t_status (dict,access_token,idstr) values(?,?,?)")
                .bindBlob(1, dict.data(), dict.size())
                .bindText(2, account)
                .bindText(3, key)
                .run();
        } catch (const store::StoreError& error) {
            std::cerr << "notice cache: " << error.what() << std::endl;
        }
    }
}

std::vector<BaseModel1> FMDataBase::MessageWithParameter(const TCMessageParam& param, int type, int64_t classId) {
    store::Database* db = database();
    if (!db) return {};
    const std::string account = cacheAccountKey(type, classId);
    try {
        if (param.since_id) {
            auto& statement = db->cached(
                "select dict from t_status where access_token = ? and idstr > ? order by idstr desc limit 10");
            statement.bindText(1, account).bindText(2, *param.since_id);
            return readRows(statement);
        }
        if (param.max_id) {
            auto& statement = db->cached(
                "select dict from t_status where access_token = ? and idstr < ? order by idstr desc limit 10");
            statement.bindText(1, account).bindText(2, *param.max_id);
            return readRows(statement);
        }
        auto& statement = db->cached("select dict from t_status where access_token = ? order by idstr desc limit 10");
        statement.bindText(1, account);
        return readRows(statement);
    } catch (const store::StoreError& error) {
        std::cerr << "notice cache: " << error.what() << std::endl;
        return {};
    }
}

void FMDataBase::deleteAllwithtype(int type, int64_t classId) {
    store::Database* db = database();
    if (!db) return;
    try {
        db->cached("delete from t_status where access_token = ?").bindText(1, cacheAccountKey(type, classId)).run();
    } catch (const store::StoreError& error) {
        std::cerr << "notice cache: " << error.what() << std::endl;
    }
}

void FMDataBase::close() {
    connection().database.reset();
    connection().path.clear();
}

bool FMDataBase::deleteAType(int type, int64_t classId, const BaseModel1& message) {
    store::Database* db = database();
    if (!db) return true;
    try {
        db->cached("delete from t_status where access_token = ? and idstr = ?")
            .bindText(1, cacheAccountKey(type, classId))
            .bindText(2, rowKey(message))
            .run();
        return false;
    } catch (const store::StoreError& error) {
        std::cerr << "notice cache: " << error.what() << std::endl;
        return true;
    }
}
