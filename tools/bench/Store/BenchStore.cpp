// The object store beside the same work written directly against SQLite (same table, same
// index, same journal settings): inserting 10,000 rows in one save, and fetching the newest
// 20 rows of one owner and conversation among 100,000. Prints the two ratios at the end.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Store/Context.h"
#include "Platform/Store/Key.h"
#include "Platform/Store/PersistentStore.h"

namespace {

constexpr int kInsertRows = 10000;
constexpr int kFetchRows = 100000;
constexpr int kOwners = 10;
constexpr int kConversations = 50;

struct Row {
    std::string owner, conversation, content, kind;
    double time = 0;
    int64_t hasSend = 0;
};

std::vector<Row> makeRows(int count) {
    std::vector<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows.push_back({"owner" + std::to_string(i % kOwners), "conversation" + std::to_string(i % kConversations),
                        "message text number " + std::to_string(i), "0", 1.6e9 + i, 1});
    }
    return rows;
}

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

std::string benchFolder() {
    auto folder = std::filesystem::temp_directory_path() / ("tovira-bench-store-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

const std::string& folder() {
    static std::string path = benchFolder();
    return path;
}

void removeStore(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
}

// ---- hand-written SQLite -------------------------------------------------------------

void check(int code, sqlite3* db) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3* openHandWritten(const std::string& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr), db);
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
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    for (const Row& row : rows) {
        sqlite3_bind_text(insert, 1, row.owner.data(), static_cast<int>(row.owner.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.conversation.data(), static_cast<int>(row.conversation.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, row.content.data(), static_cast<int>(row.content.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, row.kind.data(), static_cast<int>(row.kind.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 5, row.time);
        sqlite3_bind_int64(insert, 6, row.hasSend);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(insert);
}

// ---- object store ----------------------------------------------------------------------

void insertObjects(store::Context& context, const std::vector<Row>& rows) {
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

void BM_Insert10000_ObjectStore(benchmark::State& state) {
    static const auto rows = makeRows(kInsertRows);
    const std::string path = folder() + "/insert-objects.sqlite";
    auto model = benchModel();
    for (auto _ : state) {
        state.PauseTiming();
        removeStore(path);
        auto context = std::make_unique<store::Context>(store::PersistentStore::open(path, model));
        state.ResumeTiming();
        insertObjects(*context, rows);
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
}

void BM_Insert10000_HandWritten(benchmark::State& state) {
    static const auto rows = makeRows(kInsertRows);
    const std::string path = folder() + "/insert-sqlite.sqlite";
    for (auto _ : state) {
        state.PauseTiming();
        removeStore(path);
        sqlite3* db = openHandWritten(path);
        state.ResumeTiming();
        insertHandWritten(db, rows);
        state.PauseTiming();
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
}

// ---- fetching --------------------------------------------------------------------------

// One file of 100,000 rows, written once through the object store; both fetches read it.
const std::string& fetchStorePath() {
    static const std::string path = [] {
        std::string file = folder() + "/fetch.sqlite";
        removeStore(file);
        store::Context context(store::PersistentStore::open(file, benchModel()));
        insertObjects(context, makeRows(kFetchRows));
        return file;
    }();
    return path;
}

std::pair<std::string, std::string> keysFor(int64_t iteration) {
    return {"owner" + std::to_string(iteration % kOwners), "conversation" + std::to_string((iteration * 7) % kConversations)};
}

void BM_FetchNewest20_ObjectStore(benchmark::State& state) {
    store::Context context(store::PersistentStore::open(fetchStorePath(), benchModel()));
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < kOwners * kConversations; ++i) keys.push_back(keysFor(i));
    size_t next = 0;
    for (auto _ : state) {
        const auto& [owner, conversation] = keys[next++ % keys.size()];
        store::FetchRequest request("ChatLine", store::Key("owner") == owner && store::Key("conversation") == conversation,
                                    {{"time", false}}, 20);
        auto lines = context.fetch(request);
        if (lines.size() != 20 && lines.size() != 0) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(lines.data());
    }
}

void BM_FetchNewest20_HandWritten(benchmark::State& state) {
    sqlite3* db = openHandWritten(fetchStorePath());
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(db,
                             "SELECT Z_PK, owner, conversation, content, kind, time, hasSend FROM ChatLine "
                             "WHERE owner = ? AND conversation = ? ORDER BY time DESC LIMIT 20",
                             -1, &select, nullptr),
          db);
    auto text = [&](int column) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                           sqlite3_column_bytes(select, column));
    };
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < kOwners * kConversations; ++i) keys.push_back(keysFor(i));
    size_t next = 0;
    for (auto _ : state) {
        const auto& [owner, conversation] = keys[next++ % keys.size()];
        sqlite3_bind_text(select, 1, owner.data(), static_cast<int>(owner.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(select, 2, conversation.data(), static_cast<int>(conversation.size()), SQLITE_TRANSIENT);
        std::vector<std::pair<int64_t, Row>> rows;
        while (sqlite3_step(select) == SQLITE_ROW) {
            rows.push_back({sqlite3_column_int64(select, 0),
                            {text(1), text(2), text(3), text(4), sqlite3_column_double(select, 5),
                             sqlite3_column_int64(select, 6)}});
        }
        sqlite3_reset(select);
        if (rows.size() != 20 && rows.size() != 0) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.data());
    }
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
}

BENCHMARK(BM_Insert10000_ObjectStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert10000_HandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchNewest20_ObjectStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchNewest20_HandWritten)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (the median when repeated) to print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Iteration && !medians_.count(name)) last_[name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") medians_[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio(const char* what, const std::string& objectStore, const std::string& handWritten) {
        double store = time(objectStore), hand = time(handWritten);
        if (store > 0 && hand > 0) std::printf("%s: object store / hand-written = %.2f\n", what, store / hand);
    }

private:
    double time(const std::string& name) {
        if (medians_.count(name)) return medians_[name];
        return last_.count(name) ? last_[name] : 0;
    }
    std::map<std::string, double> last_, medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the process: otherwise each benchmark pays for page faults on
    // memory the one before it handed back, and the order of the benchmarks decides.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    fnd::RunLoop::main();  // this thread is the main loop the context checks for
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    reporter.printRatio("insert 10,000 rows in one save", "BM_Insert10000_ObjectStore", "BM_Insert10000_HandWritten");
    reporter.printRatio("fetch newest 20 of one owner and conversation among 100,000", "BM_FetchNewest20_ObjectStore",
                        "BM_FetchNewest20_HandWritten");
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
