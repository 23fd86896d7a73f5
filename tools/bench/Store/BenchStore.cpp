// The object store beside the same work written directly against SQLite (same table, same
// index, same journal settings): inserting 10,000 rows in one save, and fetching the newest
// 20 rows of one owner and conversation among 100,000 (every owner and conversation pair
// holds 200 rows, and the fetches walk all 500 pairs).

#include <sqlite3.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Store/Context.h"
#include "Platform/Store/Key.h"
#include "Platform/Store/PersistentStore.h"
#include "tools/bench/Support/Comparison.h"

namespace {

// Ten thousand inserted rows put 20 in each of the 500 owner and conversation pairs, and the
// 100,000 fetch rows put 200 in each, so a newest-20 fetch always fills its limit.
constexpr int kInsertRows = 10000;
constexpr int kFetchRows = 100000;
constexpr int kOwners = 10;
constexpr int kConversations = 50;

// One chat line as both sides write it; the object store's entity and the hand-written table each
// have a column for every field.
struct Row {
    std::string owner, conversation, content, kind;
    double time = 0;
    int64_t hasSend = 0;
};

// Row i goes to owner i % 10 and conversation (i / 10) % 50, so row 537 belongs to owner7 and
// conversation3; time grows with i, so a pair's newest rows are its highest-numbered ones.
std::vector<Row> makeRows(int count) {
    std::vector<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Owner and conversation vary independently: 500 pairs, each on every 500th row.
        rows.push_back({"owner" + std::to_string(i % kOwners),
                        "conversation" + std::to_string((i / kOwners) % kConversations),
                        "message text number " + std::to_string(i), "0", 1.6e9 + i, 1});
    }
    return rows;
}

// Time is a Date here and a REAL column in the hand-written table; the last argument names owner,
// conversation and time, the same three columns as the hand-written index.
std::shared_ptr<const store::Model> benchModel() {
    using store::AttributeType;
    store::EntityDescription line("ChatLine",
                                  {{"owner", AttributeType::String},
                                   {"conversation", AttributeType::String},
                                   {"content", AttributeType::String},
                                   {"kind", AttributeType::String},
                                   {"time", AttributeType::Date},
                                   {"hasSend", AttributeType::Int64}},
                                  {{{"owner", "conversation", "time"}}});
    return std::make_shared<store::Model>("Bench", 1, std::vector<store::EntityDescription>{line});
}

// A number from std::random_device in the name keeps each run's folder apart from others in the
// temporary directory.
std::string benchFolder() {
    auto folder = std::filesystem::temp_directory_path() / ("tovira-bench-store-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The folder is made on the first call and the same path is returned for the rest of the process,
// so every store and the final removal use one place.
const std::string& folder() {
    static std::string path = benchFolder();
    return path;
}

// Removes the database together with the write-ahead log, shared-memory and rollback journal files
// SQLite may leave beside it; a file that is not there is skipped without error.
void removeStore(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
}

// ---- hand-written SQLite -------------------------------------------------------------

void check(int code, sqlite3* db) {
    // SQLITE_DONE and SQLITE_ROW are the normal answers of a step, so only other codes throw;
    // inside a side, run catches the exception and reports the comparison as failed.
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// Opens the file with the store's journal settings; `createSchema` makes the table and its
// index as the object store makes them (a file the store wrote already has both).
sqlite3* openHandWritten(const std::string& path, bool createSchema) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX opens the connection without a mutex of its own; each connection here is
    // used only from the thread that opened it.
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr), db);
    if (!createSchema) return db;
    // Z_PK INTEGER PRIMARY KEY is SQLite's rowid, so each insert gets the next key without a value
    // bound for it.
    check(sqlite3_exec(db,
                       "CREATE TABLE IF NOT EXISTS ChatLine (Z_PK INTEGER PRIMARY KEY, owner TEXT, conversation TEXT, "
                       "content TEXT, kind TEXT, time REAL, hasSend INTEGER);"
                       "CREATE INDEX IF NOT EXISTS line_owner_conversation_time ON ChatLine (owner, conversation, time);",
                       nullptr, nullptr, nullptr),
          db);
    return db;
}

void insertHandWritten(sqlite3* db, const std::vector<Row>& rows) {
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO ChatLine (owner, conversation, content, kind, time, hasSend) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr),
          db);
    // BEGIN IMMEDIATE takes the write lock before the first row, and the single COMMIT makes all
    // rows one transaction, the counterpart of the object store's one save.
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    // The rows outlive each step: their text is bound without copies, as the object store does.
    for (const Row& row : rows) {
        sqlite3_bind_text(insert, 1, row.owner.data(), static_cast<int>(row.owner.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, row.conversation.data(), static_cast<int>(row.conversation.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, row.content.data(), static_cast<int>(row.content.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, row.kind.data(), static_cast<int>(row.kind.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 5, row.time);
        sqlite3_bind_int64(insert, 6, row.hasSend);
        check(sqlite3_step(insert), db);
        // Reset rewinds the statement so it can run again; the bound values stay in place until
        // the next row overwrites all six.
        sqlite3_reset(insert);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(insert);
}

// ---- object store ----------------------------------------------------------------------

void insertObjects(store::Context& context, const std::vector<Row>& rows) {
    // All objects are made first and one save follows, matching the single transaction of the
    // hand-written side.
    for (const Row& row : rows) {
        auto line = context.insertNewObject("ChatLine");
        line->setString("owner", row.owner);
        line->setString("conversation", row.conversation);
        line->setString("content", row.content);
        line->setString("kind", row.kind);
        line->setDate("time", fnd::Date(row.time));
        line->setInt64("hasSend", row.hasSend);
    }
    context.save();
}


// ---- inserting -------------------------------------------------------------------------

bench::Comparison insertComparison(const std::vector<Row>& rows) {
    // The model is built once and captured by value, so it stays alive for every run of the
    // project side.
    auto model = benchModel();
    bench::Comparison c;
    c.work = "object store: insert 10,000 rows, one save";
    c.baselineName = "hand-written SQLite, same schema and pragmas";
    // The median of the per-round ratios must stay at or under 1.1: the object store may take at
    // most a tenth longer than SQLite.
    c.goal = 1.1;
    c.rounds = 15;
    c.roundSeconds = 0.1;
    // rows is captured by reference and must outlive the comparison; main's insertRows does.
    c.project = [&rows, model] {
        // Each run deletes the file and reopens it before the timer starts, so every timed insert
        // writes 10,000 rows into an empty table.
        const std::string path = folder() + "/insert-objects.sqlite";
        removeStore(path);
        store::Context context(store::PersistentStore::open(path, model));
        // Only insertObjects, its save included, is timed; the context is closed when the lambda
        // returns, after the measurement.
        return bench::seconds([&] { insertObjects(context, rows); });
    };
    c.baseline = [&rows] {
        const std::string path = folder() + "/insert-sqlite.sqlite";
        removeStore(path);
        // The table and index are created before the timer starts; the timed part is the insert
        // transaction alone, and closing the connection comes after it.
        sqlite3* db = openHandWritten(path, true);
        double seconds = bench::seconds([&] { insertHandWritten(db, rows); });
        sqlite3_close_v2(db);
        return seconds;
    };
    return c;
}

// ---- fetching --------------------------------------------------------------------------

// One file of 100,000 rows, written once through the object store; both sides read it.
std::string writeFetchStore() {
    // Each of the 500 pairs gets 200 rows here (100,000 / 500), enough for every fetch to find 20.
    std::string file = folder() + "/fetch.sqlite";
    removeStore(file);
    // The context goes out of scope at return, after its single save; the two readers in main then
    // open the file separately.
    store::Context context(store::PersistentStore::open(file, benchModel()));
    insertObjects(context, makeRows(kFetchRows));
    return file;
}

// Every owner and conversation pair once, in a shuffled order.
std::vector<std::pair<std::string, std::string>> fetchKeys() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (int owner = 0; owner < kOwners; ++owner)
        for (int conversation = 0; conversation < kConversations; ++conversation)
            keys.emplace_back("owner" + std::to_string(owner), "conversation" + std::to_string(conversation));
    // The fixed seed 5 gives the same shuffled order in every run, so results stay comparable
    // between runs.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(5));
    return keys;
}

// The hand-written fetch side: one connection and one prepared SELECT, both kept for the whole
// comparison and released by the destructor.
struct HandWrittenReader {
    explicit HandWrittenReader(const std::string& path) : db(openHandWritten(path, false)) {
        // Same filter, order and limit as the FetchRequest of the object store side in main.
        check(sqlite3_prepare_v2(db,
                                 "SELECT Z_PK, owner, conversation, content, kind, time, hasSend FROM ChatLine "
                                 "WHERE owner = ? AND conversation = ? ORDER BY time DESC LIMIT 20",
                                 -1, &select, nullptr),
              db);
    }
    ~HandWrittenReader() {
        sqlite3_finalize(select);
        sqlite3_close_v2(db);
    }
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of the
    // text form; the string copies the bytes before the next step can invalidate them.
    std::string text(int column) const {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                           sqlite3_column_bytes(select, column));
    }
    std::vector<std::pair<int64_t, Row>> newest(const std::string& owner, const std::string& conversation) {
        // SQLITE_TRANSIENT has SQLite copy the key text when it is bound.
        sqlite3_bind_text(select, 1, owner.data(), static_cast<int>(owner.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(select, 2, conversation.data(), static_cast<int>(conversation.size()), SQLITE_TRANSIENT);
        std::vector<std::pair<int64_t, Row>> rows;
        // Any answer other than SQLITE_ROW ends the loop, an error code included; fewer than 20
        // rows then surface in expectTwenty.
        while (sqlite3_step(select) == SQLITE_ROW) {
            rows.push_back({sqlite3_column_int64(select, 0),
                            {text(1), text(2), text(3), text(4), sqlite3_column_double(select, 5),
                             sqlite3_column_int64(select, 6)}});
        }
        // Reset after each fetch so the statement is ready for the next bind.
        sqlite3_reset(select);
        return rows;
    }
    sqlite3* db;
    sqlite3_stmt* select = nullptr;
};

// Each pair holds 200 rows, so any count but 20 means a side read the wrong data; the throw lands
// in run, which marks the comparison failed.
void expectTwenty(size_t rows) {
    if (rows != 20) throw std::runtime_error("a fetch found " + std::to_string(rows) + " rows, not 20");
}

}  // namespace

int main() {
    // Keep freed memory in the process: otherwise each side pays for page faults on memory
    // the other handed back, and the order of the sides decides.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // Allocations under 64 MiB come from the heap rather than from mappings of their own, so they
    // too are held back by the trim threshold above.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    fnd::RunLoop::main();  // this thread is the main loop the context checks for

    // Made once before timing; both insert sides share these rows by reference for the whole
    // comparison.
    const auto insertRows = makeRows(kInsertRows);
    bench::run(insertComparison(insertRows));

    const std::string fetchWork = "object store: newest 20 of one owner and conversation among 100,000";
    // Checked here so that a filtered-out fetch also skips writing the 100,000-row file; the
    // folder is still removed.
    if (!bench::wanted(fetchWork)) {
        std::filesystem::remove_all(folder());
        return 0;
    }
    const std::string path = writeFetchStore();
    const auto keys = fetchKeys();
    store::Context context(store::PersistentStore::open(path, benchModel()));
    HandWrittenReader reader(path);
    // Each side keeps its own cursor into keys, so both walk the 500 pairs in the same shuffled
    // order whatever the number of calls, wrapping with the modulo.
    size_t nextProject = 0, nextBaseline = 0;
    bench::Comparison fetch;
    fetch.work = fetchWork;
    fetch.baselineName = "hand-written SQLite, same index";
    // An odd count of rounds gives a median that is one round's figure: with 21 it is the 11th
    // after sorting.
    fetch.rounds = 21;
    fetch.roundSeconds = 0.1;
    fetch.goal = 1.1;
    fetch.project = [&] {
        const auto& [owner, conversation] = keys[nextProject++ % keys.size()];
        std::vector<std::shared_ptr<store::ManagedObject>> lines;
        double seconds = bench::seconds([&] {
            // Building the request is inside the timed part, as binding the keys is on the
            // hand-written side.
            store::FetchRequest request("ChatLine",
                                        store::Key("owner") == owner && store::Key("conversation") == conversation,
                                        {{"time", false}}, 20);
            lines = context.fetch(request);
        });
        // The count is checked after the timer stops, so a wrong answer fails the comparison
        // without adding to its time.
        expectTwenty(lines.size());
        return seconds;
    };
    fetch.baseline = [&] {
        const auto& [owner, conversation] = keys[nextBaseline++ % keys.size()];
        std::vector<std::pair<int64_t, Row>> rows;
        double seconds = bench::seconds([&] { rows = reader.newest(owner, conversation); });
        expectTwenty(rows.size());
        return seconds;
    };
    bench::run(fetch);

    // Removes the folder with every store this run wrote.
    std::filesystem::remove_all(folder());
    return 0;
}
