// The notice cache "tuchuan.sqlite": time keys, rows kept apart by account, type and class,
// paging and deleting by time and message id, the file's mode, an unusable file moved aside and
// a file that cannot be opened.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Classes/Notice/FMDataBase.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Store/Database.h"
#include "Tests/Notice/NoticeTestSupport.h"

namespace {

struct NoticeCache : ::testing::Test {
    AppHarness app{AppHarness::NotLaunched};

    void SetUp() override { app.defaults().setInteger(100, "aId"); }
    void TearDown() override { FMDataBase::close(); }

    static std::vector<BaseModel1> rows(const std::vector<nlohmann::json>& dictionaries) {
        std::vector<BaseModel1> out;
        for (const auto& d : dictionaries) out.push_back(BaseModel1::initWithDictionary(d));
        return out;
    }
    static std::vector<std::string> ids(const std::vector<BaseModel1>& messages) {
        std::vector<std::string> out;
        for (const auto& m : messages) out.push_back(textOf(m.cmId));
        return out;
    }
    static void save(std::vector<nlohmann::json> dictionaries, int type = 2, int64_t classId = 12) {
        auto messages = rows(dictionaries);
        FMDataBase::saveMessage(messages, type, classId);
    }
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
    for (const char* zone : {"Asia/Shanghai", "America/New_York", "UTC"}) {
        ASSERT_TRUE(fnd::TimeZone::setDefault(zone));
        for (const Case& c : {Case{"1970-01-01 00:01:40", "100.000000"}, Case{"2015-09-01 10:00:00", "1441101600.000000"},
                              Case{"2015-09-01", "0.000000"}, Case{"", "0.000000"}, Case{"2015-02-30 10:00:00", "0.000000"}}) {
            SCOPED_TRACE(std::string(zone) + " " + c.time);
            EXPECT_EQ(FMDataBase::timeKey(c.time), c.key);
        }
    }
}

TEST_F(NoticeCache, RecordsComeBackUnchangedWithQuotesAndEmoji) {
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
        app.defaults().setString(other, "aId");
        EXPECT_TRUE(newest(2, 12).empty()) << other;
    }
    app.defaults().setInteger(100, "aId");
    FMDataBase::deleteAllwithtype(2, 12);
    EXPECT_TRUE(newest(2, 12).empty());
    EXPECT_EQ(newest(2, 13), std::vector<std::string>{"2"});
}

TEST_F(NoticeCache, PagesAndDeletesByTimeAndMessageId) {
    // Twelve messages a minute apart, the last two created in the same second.
    std::vector<nlohmann::json> messages;
    for (int i = 1; i <= 11; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "2016-03-05 10:%02d:00", 59 - i);
        messages.push_back(notices::message(std::to_string(100 + i), time));
    }
    messages.push_back(notices::message("99", "2016-03-05 10:48:00"));  // same second as "111"
    save(messages);

    auto first = FMDataBase::MessageWithParameter({}, 2, 12);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(textOf(first.front().cmId), "101");
    TCMessageParam older;
    older.max_id = FMDataBase::rowKey(first.back());
    EXPECT_EQ(ids(FMDataBase::MessageWithParameter(older, 2, 12)), (std::vector<std::string>{"111", "99"}));
    TCMessageParam newer;
    newer.since_id = FMDataBase::rowKey(first[2]);
    EXPECT_EQ(ids(FMDataBase::MessageWithParameter(newer, 2, 12)), (std::vector<std::string>{"101", "102"}));

    // Deleting one of the two of the same second leaves the other.
    auto sameSecond = rows({messages[11]});
    EXPECT_FALSE(FMDataBase::deleteAType(2, 12, sameSecond[0]));
    EXPECT_EQ(ids(FMDataBase::MessageWithParameter(older, 2, 12)), std::vector<std::string>{"111"});
}

TEST_F(NoticeCache, StoringAMessageAgainReplacesItsRow) {
    save({notices::message("1", "2016-03-05 08:00:00", 100, 0, nlohmann::json::array(), "旧")});
    save({notices::message("1", "2016-03-05 08:00:00", 100, 0, nlohmann::json::array(), "新")});
    auto back = FMDataBase::MessageWithParameter({}, 2, 12);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].cmTitle, "新");
}

TEST_F(NoticeCache, SavingSetsTheTimeKeyAndTheFileIsTheOwnersOnly) {
    auto messages = rows({notices::message("1", "1970-01-01 00:01:40")});
    FMDataBase::saveMessage(messages, 2, 12);
    EXPECT_EQ(messages[0].dcmCreateTime, "100.000000");
    struct stat info {};
    ASSERT_EQ(::stat(app.documentPath("tuchuan.sqlite").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(NoticeCache, AnUnusableFileIsMovedAsideAndANewCacheStarted) {
    const std::string path = app.documentPath("tuchuan.sqlite");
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
             other.exec("create table t_status (id integer primary key,dict blob not null,idstr text not null)");
             other.prepare("insert into t_status (dict,idstr) values (?,?)").bindText(1, "{}").bindText(2, "1").run();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FMDataBase::close();
        std::filesystem::remove(path);
        std::filesystem::remove(aside);
        c.write();
        const auto size = std::filesystem::file_size(path);

        save({notices::message("1", "2016-03-05 08:00:00")});
        EXPECT_EQ(newest(), std::vector<std::string>{"1"});
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(std::filesystem::file_size(aside), size) << "the old file is kept as it was";
        FMDataBase::close();  // as after a restart
        EXPECT_EQ(newest(), std::vector<std::string>{"1"});
    }
}

TEST_F(NoticeCache, AFileThatCannotBeOpenedLosesStoresQuietly) {
    std::filesystem::create_directories(app.documentPath("tuchuan.sqlite"));
    save({notices::message("1", "2016-03-05 08:00:00")});
    EXPECT_TRUE(newest().empty());
    auto messages = rows({notices::message("1", "2016-03-05 08:00:00")});
    EXPECT_TRUE(FMDataBase::deleteAType(2, 12, messages[0]));
}

}  // namespace
