/*
 * Checks how Common::saveUserData turns a login reply into user-defaults keys, and which keys
 * Common::clearAllData keeps. Each case builds a fresh AppHarness so the defaults start clean,
 * saves a reply, then reads the keys back.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/Common.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Wraps a returnResult in the success envelope that saveUserData reads.
nlohmann::json reply(nlohmann::json result) {
    return {{"result", 1}, {"returnResult", std::move(result)}};
}

}  // namespace

TEST(SignInKeys, TheLoginReplyBecomesTheKeys) {
    AppHarness app;
    Common::saveUserData(app.loginReply(Role::Teacher));
    auto& d = app.defaults();
    EXPECT_EQ(d.stringForKey("aId"), "100");
    EXPECT_EQ(d.stringForKey("aToken"), "token-100");
    EXPECT_EQ(d.stringForKey("aUsername"), "zb100");
    EXPECT_EQ(d.stringForKey("aNickname"), "王老师");
    EXPECT_EQ(d.integerForKey("type"), 3);
    EXPECT_EQ(d.integerForKey("teacherId"), 40);
    EXPECT_EQ(d.stringForKey("apMobile"), "13800138000");
    EXPECT_FALSE(d.hasKey("schoolId"));
    // Any stored key containing assWord fails, whichever case its first letter has.
    for (const std::string& key : d.keys()) EXPECT_EQ(key.find("assWord"), std::string::npos) << key;
}

TEST(SignInKeys, RoleKeysNullsAndThirds) {
    struct Case {
        const char* name;
        nlohmann::json result;
        std::map<std::string, nlohmann::json> expected;  // null: absent
    };
    // The role type decides which of schoolId and teacherId is stored. A null field becomes empty
    // text for some keys and is skipped for others. Third-party logins are keyed by atlType, and
    // the last one of a type wins, as q2 over q1.
    const Case cases[] = {
        {"employee", {{"type", 2}, {"schoolId", 15}}, {{"schoolId", 15}, {"teacherId", nullptr}}},
        {"teacher", {{"type", 3}, {"teacherId", 40}}, {{"teacherId", 40}, {"schoolId", nullptr}}},
        {"employee without a school", {{"type", 2}, {"schoolId", nullptr}}, {{"schoolId", ""}}},
        {"null type reads as 0", {{"type", nullptr}, {"teacherId", 7}}, {{"teacherId", 7}, {"type", nullptr}}},
        {"null kept as empty text", {{"aToken", nullptr}, {"aeSchoolId", nullptr}}, {{"aToken", ""}, {"aeSchoolId", ""}}},
        {"null not stored", {{"ahImgNormal", nullptr}, {"aRealname", nullptr}}, {{"ahImgNormal", nullptr}, {"aRealname", nullptr}}},
        {"later third of a kind wins",
         {{"thirds", {{{"atlType", "qq"}, {"atlOpenId", "q1"}}, {{"atlType", "qq"}, {"atlOpenId", "q2"}},
                      {{"atlType", "wx"}, {"atlOpenId", "w1"}}}}},
         {{"atlOpenId_qq", "q2"}, {"atlOpenId_wx", "w1"}, {"apMobile", nullptr}}},
        {"thirds null writes nothing", {{"thirds", nullptr}}, {{"apMobile", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        Common::saveUserData(reply(c.result));
        for (auto& [key, value] : c.expected) {
            if (value.is_null())
                EXPECT_FALSE(app.defaults().hasKey(key)) << key;
            else
                EXPECT_EQ(app.defaults().objectForKey(key), value) << key;
        }
    }
}

TEST(SignInKeys, AbsentFieldsRemoveTheirKeysButANullManagerFlagStays) {
    AppHarness app;
    app.defaults().setString("old", "aNickname");
    app.defaults().setInteger(1, "isManager");
    // A field absent from the reply removes its old key, while a null isManager leaves the stored
    // 1 untouched.
    Common::saveUserData(reply({{"aId", 5}, {"isManager", nullptr}}));
    EXPECT_FALSE(app.defaults().hasKey("aNickname"));
    EXPECT_EQ(app.defaults().integerForKey("isManager"), 1);
}

TEST(SignInKeys, ClearingKeepsTheMessagingTokenAndTheRoleFlag) {
    AppHarness app;
    Common::saveUserData(app.loginReply(Role::Manager));
    app.defaults().setInteger(1, "vibration");
    app.defaults().setInteger(3, "separateTCSchIdValue");
    app.defaults().setInteger(2, "separateTCCityIndexRow");
    // Login and setting keys go, while the messaging token, the role flag and one of the two
    // separateTC keys stay.
    Common::clearAllData();
    auto& d = app.defaults();
    for (const char* gone : {"aId", "aToken", "aUsername", "aNickname", "type", "teacherId", "apMobile",
                             "ahImgNormal", "aRealname", "vibration", "separateTCSchIdValue"})
        EXPECT_FALSE(d.hasKey(gone)) << gone;
    for (const char* kept : {"aRongToken", "aeSchoolId", "isManager", "separateTCCityIndexRow"})
        EXPECT_TRUE(d.hasKey(kept)) << kept;
}
