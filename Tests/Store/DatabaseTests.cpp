/*
 * Tests the store's SQLite wrapper and the files it keeps. A fixture opens a fresh database with
 * table t in a temp folder. The tests check binding and reading values by index and by name,
 * rollback, nested transactions and SQLite's error messages. The file tests place links, dangling
 * links, folders or an immutable journal at the store's names. They then check that whatever stood
 * there is renamed to a numbered ".unreadable-N" name, or not moved at all. They also check that
 * an owner-only regular file takes its place and that nothing outside is written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "Platform/Store/Database.h"
#include "Platform/Store/StoreError.h"
#include "Platform/Store/Transaction.h"
#include "Platform/Store/UnreadableFile.h"
#include "Tests/Store/DamagedTable.h"
#include "Platform/Store/WaitingChanges.h"
#include "Tests/Store/TempFolder.h"

using store::Database;
using store::StoreError;
using store::Transaction;

namespace {

// folder is declared before db, and members are built in declaration order, so the temp folder
// exists before the database opens a file in it.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL, data BLOB)"); }
    // This gives -1 if the count statement yields no row.
    int64_t rows() {
        auto& count = db.cached("SELECT COUNT(*) FROM t");
        return count.step() ? count.columnInt64(0) : -1;
    }
    TempFolder folder;
    Database db{folder.file("test.sqlite")};
};

// Quotes, SQL fragments, format specifiers, backslashes, non-ASCII text, control characters,
// padding and the empty text. Each must be stored as given and match only itself.
const char* const kOddTexts[] = {
    "O'Brien",
    "it''s",
    "\"quoted\"",
    "'); DROP TABLE t; --",
    "' OR '1'='1",
    "back\\slash",
    "%@ %d %s",
    "semi;colon",
    "王小明的家长",
    "emoji 😀 and tab\tand\nnewline",
    "   padded   ",
    "",
};

TEST_F(DatabaseTest, OddTextIsStoredAndMatchedExactly) {
    auto& insert = db.cached("INSERT INTO t (name) VALUES (?)");
    for (const char* text : kOddTexts) {
        // The cached statement is reused on each pass, so it is reset before the next text is
        // bound.
        insert.reset();
        insert.bindText(1, text).run();
    }
    ASSERT_EQ(rows(), static_cast<int64_t>(std::size(kOddTexts)));
    for (const char* text : kOddTexts) {
        SCOPED_TRACE(text);
        auto& find = db.cached("SELECT name FROM t WHERE name = ?");
        find.bindText(1, text);
        ASSERT_TRUE(find.step());
        EXPECT_EQ(find.columnText("name"), text);
        // A second row would mean the comparison matched some other text as well.
        EXPECT_FALSE(find.step()) << "matched more than its own row";
    }
}

TEST_F(DatabaseTest, TypedValuesRoundTripByIndexAndName) {
    // The zero bytes inside check that a blob keeps its full length and is not cut at the first
    // NUL.
    const store::Blob bytes = {0, 1, 0xff, 0, 'x'};
    // 9007199254740993 is 2^53 + 1, which no double holds exactly. Reading it back unchanged shows
    // the value never went through a double.
    db.prepare("INSERT INTO t (id, name, score, data) VALUES (?, ?, ?, ?)")
        .bindInt64(1, 9007199254740993)  // beyond a double's exact range
        .bindNull(2)
        .bindDouble(3, 2.5)
        .bindBlob(4, bytes)
        .run();
    db.prepare("INSERT INTO t (id, data) VALUES (?, ?)").bindInt64(1, 1).bindBlob(2, store::Blob{}).run();

    // DESC puts the large id first and the id-1 row with the empty blob second.
    auto read = db.prepare("SELECT id, name, score, data FROM t ORDER BY id DESC");
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.columnInt64(0), 9007199254740993);
    EXPECT_TRUE(read.isNull("name"));
    EXPECT_EQ(read.columnDouble("score"), 2.5);
    EXPECT_EQ(read.columnBlob("data"), bytes);
    ASSERT_TRUE(read.step());
    EXPECT_FALSE(read.isNull("data")) << "an empty blob is not a null";
    EXPECT_TRUE(read.columnBlob("data").empty());
    EXPECT_FALSE(read.step());
    EXPECT_THROW(read.columnIndex("missing"), StoreError);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    auto insert = [&](const char* name) { db.prepare("INSERT INTO t (name) VALUES (?)").bindText(1, name).run(); };
    {
        // The transaction ends without commit(), so its destructor rolls the insert back.
        Transaction transaction(db);
        insert("dropped");
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(db.inTransaction());
    {
        Transaction transaction(db);
        insert("kept");
        // A second transaction on a database that already has one open throws.
        EXPECT_THROW(Transaction nested(db), StoreError);
        transaction.commit();
    }
    EXPECT_EQ(rows(), 1);
}

TEST_F(DatabaseTest, ErrorsCarrySqliteMessage) {
    try {
        db.prepare("SELECT missing_column FROM t");
        FAIL() << "no error";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("no such column: missing_column"), std::string::npos) << error.what();
    }
    db.exec("CREATE TABLE u (name TEXT NOT NULL)");
    auto insert = db.prepare("INSERT INTO u (name) VALUES (?)");
    insert.bindNull(1);
    EXPECT_THROW(insert.run(), StoreError);
    EXPECT_THROW(Database(folder.file("missing/folder/x.sqlite")), StoreError);
}

// For each case, both folders are cleared, the letter is rewritten, and the obstacle is placed
// before the store is opened and written. The path must then hold an owner-only regular file. The
// obstacle must sit at movedTo, and the letter and the outside folder must be untouched.
TEST(DatabaseFile, WhatStandsAtItsNamesIsMovedAsideNeverFollowed) {
    namespace fs = std::filesystem;
    TempFolder folder, outside;
    const std::string path = folder.file("store.sqlite");
    const std::string letter = outside.file("letter.txt");
    struct Case {
        const char* what;
        std::function<void()> place;
        std::string movedTo;  // where what stood there is found afterwards
    };
    // The last case already uses ".unreadable-1" for a dangling link, so the next free number, 2,
    // is expected.
    const std::vector<Case> cases = {
        {"a link to a file outside", [&] { fs::create_symlink(letter, path); }, path + ".unreadable-1"},
        {"a dangling link", [&] { fs::create_symlink(outside.file("missing"), path); }, path + ".unreadable-1"},
        {"a folder", [&] { fs::create_directory(path); }, path + ".unreadable-1"},
        {"a link at its journal's name", [&] { fs::create_symlink(letter, path + "-journal"); },
         path + "-journal.unreadable-1"},
        {"a dangling link at \"-1\"",
         [&] {
             fs::create_symlink(letter, path);
             fs::create_symlink(outside.file("missing"), path + ".unreadable-1");
         },
         path + ".unreadable-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        for (const auto& entry : fs::directory_iterator(outside.path())) fs::remove_all(entry.path());
        std::ofstream(letter) << "somebody else's";
        c.place();
        {
            Database db(path);
            db.exec("CREATE TABLE t (name TEXT)");
            db.prepare("INSERT INTO t (name) VALUES (?)").bindText(1, "kept").run();
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        // symlink_status finds a moved link even when it dangles, where status() would report
        // not_found.
        EXPECT_NE(fs::symlink_status(c.movedTo).type(), fs::file_type::not_found) << "moved aside";
        std::ifstream read(letter);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), "somebody else's");
        // A count of 1 means letter.txt is the only entry outside.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1)
            << "nothing made outside";
    }
}

// A file the system will not rename, not even for root: immutable for the life of the object.
// Setting the flag needs root (CAP_LINUX_IMMUTABLE) and a file system that keeps it.
class Immutable {
public:
    // The file is opened read-only; the flag is read, and then set with the immutable bit added.
    // set_ becomes true only if setting succeeds.
    explicit Immutable(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        int flags = 0;
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
        flags |= FS_IMMUTABLE_FL;
        set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // The bit is cleared only if this object set it, so the temp folder can be removed afterwards.
    ~Immutable() {
        int flags = 0;
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    // Copying is not allowed, so the bit is cleared and the descriptor closed exactly once.
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool isSet() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

// A journal that cannot go with its file keeps the file, and the journals already moved, where
// they were: a new store at the path would otherwise read the journal left behind as its own.
TEST(DatabaseFile, AFileIsMovedAsideWithAllItsJournalsOrNotAtAll) {
    namespace fs = std::filesystem;
    TempFolder folder;
    const std::string path = folder.file("store.sqlite");
    std::ofstream(path) << "the file";
    std::ofstream(path + "-wal") << "its write-ahead log";
    std::ofstream(path + "-journal") << "its rollback journal";
    // Maps each file name to its content, so one comparison catches renames and changed content
    // alike.
    auto names = [&] {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            found[entry.path().filename().string()] = storetest::readBytes(entry.path().string());
        return found;
    };
    const auto before = names();
    {
        Immutable pinned(path + "-journal");
        if (!pinned.isSet()) GTEST_SKIP() << "a file cannot be made immutable here (needs root and ext4 or the like)";
        // With the journal pinned, moveAside gives "" and leaves the file and the -wal file where
        // they were too.
        EXPECT_EQ(store::moveAside(path), "");
        EXPECT_EQ(names(), before) << "nothing moved";
    }
    // The pinned scope has ended and the bit is cleared, so all three files move: the suffixes
    // -wal and -journal follow ".unreadable-1".
    EXPECT_EQ(store::moveAside(path), path + ".unreadable-1");
    EXPECT_EQ(names(), (std::map<std::string, std::string>{{"store.sqlite.unreadable-1", "the file"},
                                                           {"store.sqlite.unreadable-1-wal", "its write-ahead log"},
                                                           {"store.sqlite.unreadable-1-journal", "its rollback journal"}}));
}

// The file of waiting changes keeps every batch, in order, with each value as it was (text of
// any bytes, numbers, bytes, nulls); it is an owner-only file of its own, and whatever stood at
// its name is moved aside, never followed or written through.
TEST(WaitingChangesFile, KeepsEveryBatchInOrderInAnOwnerOnlyFileNeverWrittenThroughALink) {
    namespace fs = std::filesystem;
    using namespace std::string_literals;
    using store::WaitingBatch;
    using store::WaitingChange;
    TempFolder folder, outside;
    const store::WaitingChanges waiting(folder.file("store.sqlite"));
    const std::string letter = outside.file("letter.txt");
    // The values cover an integer, a null, a double, a blob, and text with an embedded NUL; the s
    // suffix keeps the bytes after the \0. The delete change carries no values.
    const std::vector<WaitingBatch> batches = {
        {"batch-1",
         "store-a",
         {{WaitingChange::Kind::Update, "MessageModel", 7, {{"hasSend", store::Value(1)}, {"note", store::Value()}}},
          {WaitingChange::Kind::Insert,
           "MessageModel",
           0,
           {{"content", store::Value("王老师 \0 '); DROP TABLE changes; --"s)},
            {"textDate", store::Value(1456790400.25)},
            {"imageData", store::Value(store::Blob{0, 0xff, 7})}}},
          {WaitingChange::Kind::Delete, "MessageListModel", 9, {}}}},
        {"batch-2", "store-a", {{WaitingChange::Kind::Insert, "MessageModel", 0, {{"content", store::Value("后来的")}}}}},
    };
    struct Case {
        const char* what;
        std::function<void()> place;
        bool movedAside;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"a link to a file outside", [&] { fs::create_symlink(letter, waiting.path()); }, true},
        {"a dangling link", [&] { fs::create_symlink(outside.file("missing"), waiting.path()); }, true},
        {"a folder", [&] { fs::create_directory(waiting.path()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        for (const auto& entry : fs::directory_iterator(outside.path())) fs::remove_all(entry.path());
        std::ofstream(letter) << "somebody else's";
        c.place();

        // stderr is captured around the appends and thrown away.
        testing::internal::CaptureStderr();
        for (const auto& batch : batches) ASSERT_TRUE(waiting.append(batch));
        testing::internal::GetCapturedStderr();

        // read() must give back exactly the appended batches, in order, compared with ==.
        EXPECT_EQ(waiting.read(), batches);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(waiting.path())));
        EXPECT_EQ(fs::status(waiting.path()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        // ".unreadable-1" exists only in the cases where something stood at the file's name.
        EXPECT_EQ(fs::symlink_status(waiting.path() + ".unreadable-1").type() != fs::file_type::not_found,
                  c.movedAside);
        std::ifstream read(letter);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), "somebody else's");
        EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1)
            << "nothing made outside";
        // After remove(), exists() is false and read() is empty, so the next case starts with no
        // file.
        waiting.remove();
        EXPECT_FALSE(waiting.exists());
        EXPECT_TRUE(waiting.read().empty());
    }
}

}  // namespace
