// The notice cache "tuchuan.sqlite": time keys, rows kept apart by account, type and class,
// paging and deleting by time and message id, the file's mode, what stands at the file's name,
// an unusable or damaged file moved aside (only that file, when another process started a new
// cache first), a page stored while another process holds the file, and an open tried again
// after it failed.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>

#include "Classes/Notice/FMDataBase.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Store/Database.h"
#include "Platform/Store/UnreadableFile.h"
#include "Tests/Notice/NoticeTestSupport.h"

namespace {

// Every test starts with an unlaunched app harness and account id 100 under aId; TearDown closes
// the static FMDataBase so the next test opens the file anew.
struct NoticeCache : ::testing::Test {
    AppHarness app{AppHarness::NotLaunched};

    void SetUp() override { app.defaults().setInteger(100, "aId"); }
    void TearDown() override { FMDataBase::close(); }

    // Models are built through initWithDictionary from the JSON the support helpers make.
    static std::vector<BaseModel1> rows(const std::vector<nlohmann::json>& dictionaries) {
        std::vector<BaseModel1> out;
        for (const auto& d : dictionaries) out.push_back(BaseModel1::initWithDictionary(d));
        return out;
    }
    // cmId goes through textOf so ids compare as strings.
    static std::vector<std::string> ids(const std::vector<BaseModel1>& messages) {
        std::vector<std::string> out;
        for (const auto& m : messages) out.push_back(textOf(m.cmId));
        return out;
    }
    // The defaults, type 2 and class 12, match those of newest(), so most tests store and read one
    // bucket.
    static void save(std::vector<nlohmann::json> dictionaries, int type = 2, int64_t classId = 12) {
        auto messages = rows(dictionaries);
        FMDataBase::saveMessage(messages, type, classId);
    }
    // An empty TCMessageParam asks for the newest page, which the paging test shows to be ten
    // rows, newest first.
    static std::vector<std::string> newest(int type = 2, int64_t classId = 12) {
        return ids(FMDataBase::MessageWithParameter({}, type, classId));
    }
};

TEST_F(NoticeCache, TimeKeysReadTheWallClockAsUtc) {
    notices::ChinaTime restored;
    struct Case {
        const char* time;
        const char* key;
    };
    // The same keys are expected under every default zone, since the wall-clock text is read as
    // UTC.
    for (const char* zone : {"Asia/Shanghai", "America/New_York", "UTC"}) {
        ASSERT_TRUE(fnd::TimeZone::setDefault(zone));
        // 00:01:40 on 1970-01-01 is 100 seconds after the epoch, giving "100.000000"; a date
        // without a time, an empty string and 30 February each give "0.000000".
        for (const Case& c : {Case{"1970-01-01 00:01:40", "100.000000"}, Case{"2015-09-01 10:00:00", "1441101600.000000"},
                              Case{"2015-09-01", "0.000000"}, Case{"", "0.000000"}, Case{"2015-02-30 10:00:00", "0.000000"}}) {
            SCOPED_TRACE(std::string(zone) + " " + c.time);
            EXPECT_EQ(FMDataBase::timeKey(c.time), c.key);
        }
    }
}

TEST_F(NoticeCache, RecordsComeBackUnchangedWithQuotesAndEmoji) {
    // Quotes, an SQL-like fragment and emoji in the title and the reply must all come back byte
    // for byte.
    nlohmann::json stored = notices::message("8004", "2016-03-05 08:07:09", 100, 2,
                                             {notices::reply(1, "8004", "2001", "妈妈'", "好的 👍 \"收到\"")},
                                             "标题 '); drop table t_status; -- 🎉");
    stored["readerList"] = {{{"stuId", 7}, {"stuName", "小明"}}};
    save({stored});
    auto back = FMDataBase::MessageWithParameter({}, 2, 12);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].cmTitle, "标题 '); drop table t_status; -- 🎉");
    EXPECT_EQ(back[0].replies()[0].cmcContent, "好的 👍 \"收到\"");
    EXPECT_EQ(*back[0].readerList, stored["readerList"]);
    EXPECT_EQ(back[0].dictionary(), stored);  // stored before its time key was set on it
    EXPECT_EQ(newest(), std::vector<std::string>{"8004"});
}

TEST_F(NoticeCache, RowsBelongToOneAccountTypeAndClass) {
    save({notices::message("1", "2016-03-05 08:00:00")}, 2, 12);
    save({notices::message("2", "2016-03-05 08:00:00")}, 2, 13);
    save({notices::message("3", "2016-03-05 08:00:00")}, 3, 12);
    EXPECT_EQ(newest(2, 12), std::vector<std::string>{"1"});
    EXPECT_EQ(newest(2, 13), std::vector<std::string>{"2"});
    EXPECT_EQ(newest(3, 12), std::vector<std::string>{"3"});

    // Another account on the device, even one whose id would widen a written-out statement.
    for (const char* other : {"101", "100' or '1'='1", "10"}) {
        // setString replaces the integer with text; each id, one shaped like an added condition
        // and "10", a prefix of 100, must match no rows.
        app.defaults().setString(other, "aId");
        EXPECT_TRUE(newest(2, 12).empty()) << other;
    }
    // Account 100 is restored first, so the deletion works on this account's rows.
    app.defaults().setInteger(100, "aId");
    FMDataBase::deleteAllwithtype(2, 12);
    EXPECT_TRUE(newest(2, 12).empty());
    // Deleting type 2, class 12 leaves class 13 untouched.
    EXPECT_EQ(newest(2, 13), std::vector<std::string>{"2"});
}

TEST_F(NoticeCache, PagesAndDeletesByTimeAndMessageId) {
    // Twelve messages a minute apart, the last two created in the same second.
    std::vector<nlohmann::json> messages;
    for (int i = 1; i <= 11; ++i) {
        char time[32];
        // i from 1 to 11 gives 10:58 down to 10:48 with ids 101 to 111, so 101 is the newest.
        std::snprintf(time, sizeof time, "2016-03-05 10:%02d:00", 59 - i);
        messages.push_back(notices::message(std::to_string(100 + i), time));
    }
    messages.push_back(notices::message("99", "2016-03-05 10:48:00"));  // same second as "111"
    save(messages);

    auto first = FMDataBase::MessageWithParameter({}, 2, 12);
    // The first page holds ten rows, 101 to 110.
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(textOf(first.front().cmId), "101");
    TCMessageParam older;
    // max_id taken from row 110 returns the older 111 and 99, which share 10:48:00; the row key
    // keeps the two apart.
    older.max_id = FMDataBase::rowKey(first.back());
    EXPECT_EQ(ids(FMDataBase::MessageWithParameter(older, 2, 12)), (std::vector<std::string>{"111", "99"}));
    TCMessageParam newer;
    // since_id taken from first[2], id 103, returns only the newer 101 and 102.
    newer.since_id = FMDataBase::rowKey(first[2]);
    EXPECT_EQ(ids(FMDataBase::MessageWithParameter(newer, 2, 12)), (std::vector<std::string>{"101", "102"}));

    // Deleting one of the two of the same second leaves the other.
    auto sameSecond = rows({messages[11]});
    // False is expected when the row is deleted; the failed-open test expects true when the file
    // cannot be used.
    EXPECT_FALSE(FMDataBase::deleteAType(2, 12, sameSecond[0]));
    // Only 111 remains older than 110 after 99 is deleted.
    EXPECT_EQ(ids(FMDataBase::MessageWithParameter(older, 2, 12)), std::vector<std::string>{"111"});
}

TEST_F(NoticeCache, StoringAMessageAgainReplacesItsRow) {
    save({notices::message("1", "2016-03-05 08:00:00", 100, 0, nlohmann::json::array(), "旧")});
    // Same id and time with a new title: one row must come back, carrying the newer title.
    save({notices::message("1", "2016-03-05 08:00:00", 100, 0, nlohmann::json::array(), "新")});
    auto back = FMDataBase::MessageWithParameter({}, 2, 12);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].cmTitle, "新");
}

TEST_F(NoticeCache, SavingSetsTheTimeKeyAndTheFileIsTheOwnersOnly) {
    auto messages = rows({notices::message("1", "1970-01-01 00:01:40")});
    FMDataBase::saveMessage(messages, 2, 12);
    // Saving writes the time key back into the passed models: 00:01:40 on 1970-01-01 becomes
    // "100.000000".
    EXPECT_EQ(messages[0].dcmCreateTime, "100.000000");
    struct stat info {};
    ASSERT_EQ(::stat(app.documentPath("tuchuan.sqlite").c_str(), &info), 0);
    // The database file must have mode 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(NoticeCache, AnUnusableFileIsMovedAsideAndANewCacheStarted) {
    const std::string path = app.documentPath("tuchuan.sqlite");
    // The first name used for a file moved aside is the path plus ".unreadable-1".
    const std::string aside = path + ".unreadable-1";
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"not a database", [&] { std::ofstream(path) << "no database, only text"; }},
        {"another t_status",
         [&] {
             store::Database other(path);
             // A t_status without the access_token column that the other-process test gives the
             // table, holding one row.
             other.exec("create table t_status (id integer primary key,dict blob not null,idstr text not null)");
             other.prepare("insert into t_status (dict,idstr) values (?,?)").bindText(1, "{}").bindText(2, "1").run();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both names are cleared so each case starts from the written file alone.
        FMDataBase::close();
        std::filesystem::remove(path);
        std::filesystem::remove(aside);
        c.write();
        // The size is kept to check later that the aside copy is the old file as it was.
        const auto size = std::filesystem::file_size(path);

        save({notices::message("1", "2016-03-05 08:00:00")});
        EXPECT_EQ(newest(), std::vector<std::string>{"1"});
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(std::filesystem::file_size(aside), size) << "the old file is kept as it was";
        FMDataBase::close();  // as after a restart
        EXPECT_EQ(newest(), std::vector<std::string>{"1"});
    }
}

// What stands in a folder, every entry by its path below it, described without following
// links: kind, mode, and a file's bytes or a link's target.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        struct stat info {};
        ::lstat(it->path().c_str(), &info);
        // Mode and owner uid are both recorded, so a change of permissions or owner shows as a
        // difference; lstat describes a link itself, not its target.
        std::string described = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " ";
        if (S_ISLNK(info.st_mode)) described += "-> " + fs::read_symlink(it->path()).string();
        if (S_ISREG(info.st_mode)) {
            std::ifstream file(it->path(), std::ios::binary);
            // A regular file is described by its whole contents, so any rewrite shows.
            described += std::string(std::istreambuf_iterator<char>(file), {});
        }
        // Keys are relative to root, so snapshots of one folder taken at different times compare
        // directly.
        entries[fs::relative(it->path(), root).string()] = described;
    }
    return entries;
}

// The entries at `from` and below it, moved to `to`.
std::map<std::string, std::string> movedTo(std::map<std::string, std::string> entries, const std::string& from,
                                           const std::string& to) {
    std::map<std::string, std::string> moved;
    for (auto& [path, described] : entries) {
        // A starts-with test on from + "/": "Documents/tuchuan.sqlite/inside/note" becomes
        // "Documents/tuchuan.sqlite.unreadable-1/inside/note", while a sibling such as
        // "Documents/tuchuan.sqlite-journal" keeps its name.
        if (path == from || path.rfind(from + "/", 0) == 0)
            moved[to + path.substr(from.size())] = described;
        else
            moved[path] = described;
    }
    return moved;
}

TEST_F(NoticeCache, WhatStandsAtTheFileIsMovedAsideNeverFollowed) {
    namespace fs = std::filesystem;
    const std::string path = app.documentPath("tuchuan.sqlite");
    // A sibling of the container, so any write through a link into it shows in its snapshot.
    const fs::path outside = app.containerPath().parent_path() / ("outside-" + app.containerPath().filename().string());
    const std::string outsideFile = (outside / "letter.txt").string();
    auto notADatabase = [&] {
        std::ofstream(path) << "no database, only text";
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    };
    const std::string backup = "Documents/backup/tuchuan.sqlite";
    // Giving a file to another user needs root (CAP_CHOWN); where the row cannot be placed, it
    // is skipped, saying why.
    std::string cannotPlace;
    struct Case {
        const char* what;
        std::function<void()> place;
        const char* movedTo;            // where the thing at the path is found afterwards; "" when it stays
        std::vector<std::string> read;  // the cache's newest rows afterwards
        std::string secondName = {};    // another name of the cache's file, in the container, kept
    };
    const std::vector<Case> cases = {
        {"a link to a file outside", [&] { fs::create_symlink(outsideFile, path); }, "unreadable-1", {"1"}},
        {"a dangling link", [&] { fs::create_symlink(outside / "missing.sqlite", path); }, "unreadable-1", {"1"}},
        {"our cache with a second name (a backup's link)",
         [&] {
             // A usable cache holding row 0, then a hard link to it in a backup folder; the file
             // stays where it is and row 1 joins row 0.
             save({notices::message("0", "2016-03-05 07:00:00")});
             FMDataBase::close();
             fs::create_directories((app.containerPath() / backup).parent_path());
             fs::create_hard_link(path, app.containerPath() / backup);
         },
         "",
         {"1", "0"},
         backup},
        {"a folder",
         [&] {
             // A folder with contents at the cache's name is expected to be moved aside whole.
             fs::create_directories(fs::path(path) / "inside");
             std::ofstream(fs::path(path) / "inside" / "note") << "kept";
         },
         "unreadable-1",
         {"1"}},
        {"another user's file",
         [&] {
             notADatabase();
             // geteuid() + 1 is some other user; without the privilege chown fails and cannotPlace
             // makes the loop skip this row.
             if (::chown(path.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0)
                 cannotPlace = std::string("giving a file to another user needs root: ") + std::strerror(errno);
         },
         "unreadable-1",
         {"1"}},
        {"our cache with mode 000",
         [&] {
             save({notices::message("0", "2016-03-05 07:00:00")});
             FMDataBase::close();
             // A usable cache with no permissions is expected to be kept in place with mode 0600
             // and both rows readable.
             fs::permissions(path, fs::perms::none);
         },
         "",
         {"1", "0"}},
        {"a file at \"-1\"",
         [&] {
             notADatabase();
             // With "-1" taken, the next suffix, "-2", is used.
             std::ofstream(path + ".unreadable-1") << "moved aside before";
         },
         "unreadable-2",
         {"1"}},
        {"a dangling link at \"-1\"",
         [&] {
             fs::create_symlink(outsideFile, path);
             // A dangling link at "-1" also counts as taken.
             fs::create_symlink(outside / "missing.sqlite", path + ".unreadable-1");
         },
         "unreadable-2",
         {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FMDataBase::close();
        // The Documents folder is emptied, so nothing stands at the cache's name or its aside
        // names before a case places its entry.
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) fs::remove_all(entry.path());
        fs::remove_all(outside);
        fs::create_directories(outside);
        std::ofstream(outsideFile) << "a file of somebody else's";
        c.place();
        // A skipped row is reported both as a test property and on standard output.
        if (!cannotPlace.empty()) {
            RecordProperty("skipped_row", std::string(c.what) + ": " + cannotPlace);
            std::cout << "[  SKIPPED ] the row \"" << c.what << "\": " << cannotPlace << std::endl;
            cannotPlace.clear();
            continue;
        }
        // Snapshots are taken after placing and before the save, so only the save's effects can
        // differ.
        const auto containerBefore = snapshot(app.containerPath());
        const auto outsideBefore = snapshot(outside);

        save({notices::message("1", "2016-03-05 08:00:00")});
        EXPECT_EQ(newest(), c.read);

        struct stat info {};
        // lstat makes a link at the path fail S_ISREG: the new cache must be a regular file.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // 07777 also covers the setuid, setgid and sticky bits, all of which must be clear.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(snapshot(outside), outsideBefore) << "nothing outside the container changes";
        // Inside: the new cache, and what stood at its name moved aside as it was.
        const std::string file = "Documents/tuchuan.sqlite";
        auto expected = containerBefore;
        // The old entry leaves the cache's name; when the case moves it, it and everything under
        // it reappear at the aside name unchanged.
        expected.erase(file);
        if (*c.movedTo) expected = movedTo(containerBefore, file, file + "." + c.movedTo);
        auto after = snapshot(app.containerPath());
        // The new cache and its journal were not there before the save, so they are taken out of
        // the comparison.
        after.erase(file);
        after.erase(file + "-journal");
        if (!c.secondName.empty()) {
            // A hard link shares contents and mode with the cache, so its description changes with
            // the save; identity is checked instead and the entry dropped from both sides.
            EXPECT_TRUE(fs::equivalent(path, app.containerPath() / c.secondName)) << "still the same file";
            expected.erase(c.secondName);
            after.erase(c.secondName);
        }
        EXPECT_EQ(after, expected);
    }
    fs::remove_all(outside);
}

TEST_F(NoticeCache, AFileDamagedAfterItOpenedIsMovedAsideOnceAndANewCacheStarted) {
    const std::string path = app.documentPath("tuchuan.sqlite");
    const std::string aside = path + ".unreadable-1";
    struct Case {
        const char* use;
        std::function<void()> run;
        std::vector<std::string> kept;  // the rows of the new cache
    };
    auto saved = rows({notices::message("1", "2016-03-05 08:00:00")});
    const std::vector<Case> cases = {
        {"a store", [&] { save({notices::message("1", "2016-03-05 08:00:00")}); }, {"1"}},
        {"a read", [&] { EXPECT_TRUE(newest().empty()); }, {}},
        {"a deletion", [&] { EXPECT_FALSE(FMDataBase::deleteAType(2, 12, saved[0])); }, {}},
        {"a deletion of all", [&] { FMDataBase::deleteAllwithtype(2, 12); }, {}},
    };
    // A full cache, then one of its pages overwritten.
    std::vector<nlohmann::json> filled;
    // Sixty rows with 1000-byte titles make the file long enough that the block written at byte
    // 16384 (4096 × 4) lands inside it.
    for (int i = 0; i < 60; ++i)
        filled.push_back(notices::message(std::to_string(1000 + i), "2016-03-04 08:00:00", 100, 0, nlohmann::json::array(),
                                          std::string(1000, 'x')));
    save(filled);
    FMDataBase::close();
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096 * 4);
        // 4096 bytes of 0xff; the start of the file is left as it was, so the file still opens and
        // the damage is met later.
        file << std::string(4096, '\xff');
    }
    std::ifstream damagedFile(path, std::ios::binary);
    // The damaged bytes are kept to rewrite the same file before each case and to compare the
    // aside copy.
    const std::string damaged{std::istreambuf_iterator<char>(damagedFile), {}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        FMDataBase::close();
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
            std::filesystem::remove_all(entry.path());
        // Each case starts from the damaged file alone, with no aside file left from an earlier
        // case.
        std::ofstream(path, std::ios::binary) << damaged;

        // The case's use meets the damage first; row 2 then goes into the new cache, so only the
        // store case keeps row 1, and 2 is always newest.
        c.run();
        save({notices::message("2", "2016-03-05 09:00:00")});
        auto kept = c.kept;
        kept.insert(kept.begin(), "2");
        EXPECT_EQ(newest(), kept);
        ASSERT_TRUE(std::filesystem::exists(aside));
        std::ifstream asideFile(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(asideFile), {}), damaged) << "kept byte for byte";
        EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-2")) << "moved aside once";
        FMDataBase::close();  // as after a restart
        EXPECT_EQ(newest(), kept);
    }
}

// Another process moved the damaged file aside first and started a new cache at its name: the
// page this process stores meets the damage in the file it still holds and goes into that new
// cache, which stays where it is.
TEST_F(NoticeCache, ACacheAnotherProcessStartedAfterTheDamageIsWrittenNotMovedAside) {
    const std::string path = app.documentPath("tuchuan.sqlite");
    std::vector<nlohmann::json> filled;
    for (int i = 0; i < 60; ++i)
        filled.push_back(notices::message(std::to_string(1000 + i), "2016-03-04 08:00:00", 100, 0, nlohmann::json::array(),
                                          std::string(1000, 'x')));
    save(filled);  // the cache is open
    {
        store::Database other(path);
        other.exec("pragma user_version = 7");  // a write: the open cache reads its pages anew
    }
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096 * 4);
        file << std::string(4096, '\xff');
    }
    // The other process finds the damage first: it moves the file aside and stores its row anew.
    ASSERT_EQ(store::moveAside(path), path + ".unreadable-1");
    {
        store::Database other(path);
        // The other process creates the table with access_token and stores its row under
        // cacheAccountKey(2, 12), so this account's reads find it.
        other.exec("create table t_status (id integer primary key,dict blob not null,idstr text not null,"
                   "access_token text not null)");
        const auto theirs = rows({notices::message("7", "2016-03-05 07:00:00")});
        const std::string dict = theirs[0].dictionary().dump();
        other.prepare("insert into t_status (dict,idstr,access_token) values (?,?,?)")
            .bindBlob(1, dict.data(), dict.size())
            .bindText(2, FMDataBase::rowKey(theirs[0]))
            .bindText(3, FMDataBase::cacheAccountKey(2, 12))
            .run();
    }

    // Whatever the save writes to standard error is captured and dropped.
    testing::internal::CaptureStderr();
    save({notices::message("2", "2016-03-05 09:00:00")});
    testing::internal::GetCapturedStderr();
    // Row 2 from this process and row 7 from the other both sit in the new cache, 2 newest.
    EXPECT_EQ(newest(), (std::vector<std::string>{"2", "7"}));
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-2")) << "the new cache is not moved aside";
    FMDataBase::close();  // as after a restart
    EXPECT_EQ(newest(), (std::vector<std::string>{"2", "7"}));
}

// Another process holds the file while a page of twenty arrives: the page is given up whole
// after one short wait, not after one wait per row, and stored whole once the file is free.
TEST_F(NoticeCache, APageMeetsAFileAnotherProcessHoldsOnce) {
    namespace fs = std::filesystem;
    const std::string path = app.documentPath("tuchuan.sqlite");
    std::vector<nlohmann::json> page;
    // Twenty rows in the same second, ids 500 to 519.
    for (int i = 0; i < 20; ++i) page.push_back(notices::message(std::to_string(500 + i), "2016-03-05 08:00:00"));
    // With all times equal, the newest page of ten comes back by id, highest first.
    const std::vector<std::string> newestTen = {"519", "518", "517", "516", "515", "514", "513", "512", "511", "510"};
    auto storedRows = [&] {
        store::Database db(path);
        auto count = db.prepare("select count(*) from t_status");
        // -1 when the count cannot be read.
        return count.step() ? count.columnInt64(0) : -1;
    };
    // Both locks keep other connections from writing; an exclusive lock also keeps them from
    // reading.
    for (const char* hold : {"begin immediate", "begin exclusive"}) {
        SCOPED_TRACE(hold);
        FMDataBase::close();
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) fs::remove_all(entry.path());
        EXPECT_TRUE(newest().empty());  // the cache is open
        auto other = std::make_unique<store::Database>(path);
        other->exec(hold);

        testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        save(page);
        const auto waited = std::chrono::steady_clock::now() - start;
        testing::internal::GetCapturedStderr();
        // The whole page of twenty must be given up in under 500 ms on the main loop.
        EXPECT_LT(waited, std::chrono::milliseconds(500))
            << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms on the main loop";
        // The lock is released first, since storedRows opens its own connection.
        other.reset();
        EXPECT_EQ(storedRows(), 0) << "the page is given up whole";

        // Saved again once the file is free: all twenty rows stored, the newest ten read back.
        save(page);
        EXPECT_EQ(newest(), newestTen);
        EXPECT_EQ(storedRows(), 20);
    }
}

TEST_F(NoticeCache, AFailedOpenIsTriedAgainAtTheNextUse) {
    namespace fs = std::filesystem;
    const std::string path = app.documentPath("tuchuan.sqlite");
    const fs::path documents = fs::path(path).parent_path();
    std::unique_ptr<store::Database> other;
    struct Case {
        const char* what;
        std::function<void()> fail, mend;
    };
    const std::vector<Case> cases = {
        {"a lock held by another process",
         [&] {
             other = std::make_unique<store::Database>(path);
             // An exclusive lock held by another connection makes the open fail.
             other->exec("begin exclusive");
         },
         [&] { other.reset(); }},
        {"no documents folder",
         [&] {
             fs::remove_all(documents);
             // A plain file where the Documents folder should be, so the cache file cannot be
             // created.
             std::ofstream(documents) << "a file";
         },
         [&] {
             fs::remove(documents);
             fs::create_directories(documents);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FMDataBase::close();
        fs::remove_all(documents);
        fs::create_directories(documents);
        c.fail();
        // The first use finds the file unusable: stores are lost quietly, reads are empty and a
        // deletion reports failure.
        save({notices::message("1", "2016-03-05 08:00:00")});
        EXPECT_TRUE(newest().empty());
        auto messages = rows({notices::message("1", "2016-03-05 08:00:00")});
        EXPECT_TRUE(FMDataBase::deleteAType(2, 12, messages[0]));

        c.mend();
        save({notices::message("2", "2016-03-05 09:00:00")});
        EXPECT_EQ(newest(), std::vector<std::string>{"2"});
        // A failed open is not handled as damage: nothing is moved aside.
        EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
    }
}

}  // namespace
