/*
 * Tests the key-value store kept as a JSON file in the app container, and the file and container
 * helpers it uses. Each fixture test points the container at a fresh temporary folder and resets
 * the shared standard store, so the next standard() builds a new store that reads the file again;
 * restart() uses this to stand in for a relaunch. The tests cover round trips of every value type,
 * empty reads, conversions between numbers and text, owner-only modes, recovery from corrupt
 * files, concurrent writers, and writes held until the end of a main run-loop turn.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <thread>

#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TemporaryFolder.h"

using fnd::AppContainer;
using fnd::FileManager;
using fnd::UserDefaults;

namespace {

// If stat fails, st stays zero-initialised, so a missing path reads as mode 0 and fails any mode
// expectation.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the container into this test's own folder, so each test starts with no defaults
        // file and touches no real home.
        AppContainer::useRoot(folder.path + "/container");
        UserDefaults::resetStandard();
    }
    void TearDown() override {
        // Clears the override and drops the store that still names a folder about to be removed
        // with the member.
        AppContainer::useRoot(std::nullopt);
        UserDefaults::resetStandard();
    }
    // A restart: the next standard() reads the file again.
    UserDefaults& restart() {
        UserDefaults::resetStandard();
        return UserDefaults::standard();
    }
    TemporaryFolder folder;
};

TEST_F(UserDefaultsTest, EveryTypeSurvivesARestart) {
    auto& defaults = UserDefaults::standard();
    defaults.setBool(true, "is_Login");
    // The value is 2^53 + 1, the first integer a double cannot hold exactly, so storing integers
    // through a double would change it.
    defaults.setInteger(9007199254740993LL, "aId");  // beyond a double's exact range
    defaults.setInteger(-7, "negative");
    defaults.setDouble(3.25, "ratio");
    defaults.setString("张老师 😀", "aNickname");
    defaults.setData({0x00, 0xFF, 0x10, 0x7F}, "permission");
    defaults.setObject(nlohmann::json::array({"中一班", 12, nullptr}), "classNames");
    defaults.setObject({{"schId", 3}, {"nested", {{"a", true}}}}, "TCSchIdValue");

    auto& again = restart();
    // The restarted store is a different object, so every read below comes from the file, not from
    // memory.
    EXPECT_NE(&again, &defaults);
    EXPECT_TRUE(again.boolForKey("is_Login"));
    EXPECT_EQ(again.integerForKey("aId"), 9007199254740993LL);
    EXPECT_EQ(again.integerForKey("negative"), -7);
    EXPECT_DOUBLE_EQ(again.doubleForKey("ratio"), 3.25);
    EXPECT_EQ(again.stringForKey("aNickname"), "张老师 😀");
    EXPECT_EQ(again.dataForKey("permission"), (UserDefaults::Data{0x00, 0xFF, 0x10, 0x7F}));
    EXPECT_EQ(again.arrayForKey("classNames"), nlohmann::json::array({"中一班", 12, nullptr}));
    EXPECT_EQ(again.dictionaryForKey("TCSchIdValue")["nested"]["a"], true);
}

TEST_F(UserDefaultsTest, MissingAndRemovedKeysReadAsEmpty) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("token", "aToken");
    defaults.removeObjectForKey("aToken");
    // Storing a JSON null is expected to act like removal: after the restart the key is absent.
    defaults.setObject(nullptr, "vibration");
    auto& again = restart();
    // Each key ends absent by a different route (removed, set to null, never set), and every
    // getter must give its empty value for all three.
    for (const char* key : {"aToken", "vibration", "neverSet"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(again.hasKey(key));
        EXPECT_FALSE(again.boolForKey(key));
        EXPECT_EQ(again.integerForKey(key), 0);
        EXPECT_EQ(again.doubleForKey(key), 0.0);
        EXPECT_EQ(again.stringForKey(key), "");
        EXPECT_TRUE(again.dataForKey(key).empty());
        EXPECT_EQ(again.arrayForKey(key), nlohmann::json::array());
        EXPECT_EQ(again.dictionaryForKey(key), nlohmann::json::object());
        EXPECT_TRUE(again.objectForKey(key).is_null());
    }
}

// Getters convert where they can: the number 12 reads as "12", the text "34" as 34, "YES" as true;
// an array is not turned into text or a dictionary.
TEST_F(UserDefaultsTest, ReadsConvertBetweenNumbersAndText) {
    auto& defaults = UserDefaults::standard();
    defaults.setObject(12, "aId");            // a reply's number kept as it came
    defaults.setString("34", "TCClassesID");  // an id kept as text
    defaults.setString("YES", "flag");
    defaults.setObject({1, 2}, "list");
    EXPECT_EQ(defaults.stringForKey("aId"), "12");
    EXPECT_EQ(defaults.integerForKey("TCClassesID"), 34);
    EXPECT_TRUE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.stringForKey("list"), "") << "a wrong type reads as empty";
    EXPECT_EQ(defaults.dictionaryForKey("list"), nlohmann::json::object());
}

TEST_F(UserDefaultsTest, FileIsOwnerOnlyAndDocumentsFolderToo) {
    UserDefaults::standard().setBool(true, "is_Login");
    // This test turns no run loop, so the pending write is flushed by hand; the file must exist
    // before its mode is checked.
    UserDefaults::standard().writePending();  // what the end of the loop's turn does
    EXPECT_EQ(modeOf(AppContainer::userDefaultsPath()), 0600u);
    EXPECT_EQ(modeOf(AppContainer::documentsPath()), 0700u);
    EXPECT_EQ(modeOf(AppContainer::homePath()), 0700u);
    // synchronize() rewrites the file, so the mode is checked again to show a rewrite keeps it at
    // 0600.
    EXPECT_TRUE(UserDefaults::standard().synchronize());
    EXPECT_EQ(modeOf(AppContainer::userDefaultsPath()), 0600u);
    // No temporary files are left beside it.
    EXPECT_EQ(FileManager::contentsOfDirectory(AppContainer::homePath()),
              (std::vector<std::string>{"Documents", "UserDefaults.json"}));
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndStartsEmpty) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // Each case is a file the store must refuse: broken JSON, a top-level array, values and data
    // of the wrong kinds, data whose bytes do not decode, and nesting 100000 levels deep.
    const Case cases[] = {
        {"not JSON", "{\"values\": {\"is_Login\": tru"},
        {"not an object", "[1, 2, 3]"},
        {"values of the wrong type", R"({"values": [], "data": {}})"},
        {"bad bytes", R"({"values": {}, "data": {"k": "zz"}})"},
        {"nested too deep to read safely",
         R"({"values": {"k": )" + std::string(100000, '[') + std::string(100000, ']') + "}, \"data\": {}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string home = AppContainer::homePath();
        AppContainer::documentsPath();
        // Removes everything but Documents, so the file moved aside by the previous case does not
        // count in the size check below.
        for (const auto& name : FileManager::contentsOfDirectory(home)) {
            if (name != "Documents") FileManager::removeItem(FileManager::joinPath(home, name));
        }
        ASSERT_TRUE(FileManager::writeFileAtomically(AppContainer::userDefaultsPath(), c.contents, 0600));

        // The store reports the move on stderr while it loads, so the capture must span restart().
        testing::internal::CaptureStderr();
        auto& defaults = restart();
        std::string message = testing::internal::GetCapturedStderr();

        EXPECT_NE(message.find("moved aside"), std::string::npos) << message;
        EXPECT_FALSE(defaults.boolForKey("is_Login"));
        auto names = FileManager::contentsOfDirectory(home);
        // The listing is relied on to be in name order: "Documents" sorts before
        // "UserDefaults.json.corrupt-", so the moved file is names[1].
        ASSERT_EQ(names.size(), 2u);  // Documents and the moved file
        EXPECT_EQ(names[1].rfind("UserDefaults.json.corrupt-", 0), 0u);
        // The moved file keeps the refused contents byte for byte.
        EXPECT_EQ(FileManager::readFile(FileManager::joinPath(home, names[1])), c.contents);

        // The store works again afterwards.
        defaults.setBool(true, "is_Login");
        // Writing after recovery must leave a new file that the next store reads.
        EXPECT_TRUE(restart().boolForKey("is_Login"));
    }
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    auto& defaults = UserDefaults::standard();
    std::vector<std::thread> writers;
    // Four threads each set 25 distinct keys, 4 × 25 = 100, so any lost update shows as fewer keys
    // after the restart; k3_24 is the last key of the last thread.
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&defaults, t] {
            for (int i = 0; i < 25; ++i) defaults.setInteger(i, "k" + std::to_string(t) + "_" + std::to_string(i));
        });
    }
    for (auto& writer : writers) writer.join();
    auto& again = restart();
    EXPECT_EQ(again.keys().size(), 100u);
    EXPECT_EQ(again.integerForKey("k3_24"), 24);
}

TEST_F(UserDefaultsTest, ChangesOfOneLoopTurnAreWrittenTogetherAtItsEnd) {
    fnd::RunLoop& loop = fnd::RunLoop::main();
    // Drops any turn left over from earlier work, so only this test's changes are pending.
    loop.reset();
    auto& defaults = UserDefaults::standard();
    // Each call builds a separate store from the same path, showing what is on disk rather than
    // what the standard store holds in memory.
    auto onDisk = [&] { return UserDefaults(defaults.filePath()); };
    defaults.setString("梅子老师", "aNickname");
    defaults.setInteger(12, "aId");
    EXPECT_FALSE(onDisk().hasKey("aId")) << "nothing is written during the turn";
    // Ending the turn writes both changes together.
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(onDisk().stringForKey("aNickname"), "梅子老师");
    EXPECT_EQ(onDisk().integerForKey("aId"), 12);

    // A turn dropped before its end does not stop later changes from being written.
    defaults.setInteger(13, "aId");
    // This drops the turn that held aId = 13; the removal below starts a new turn, whose end must
    // still write 13.
    loop.reset();
    defaults.removeObjectForKey("aNickname");
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(onDisk().integerForKey("aId"), 13);
    EXPECT_FALSE(onDisk().hasKey("aNickname"));

    // synchronize() writes at once; a restart reads what the turn had not written yet.
    defaults.setBool(true, "is_Login");
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_TRUE(onDisk().boolForKey("is_Login"));
    defaults.setString("小一班", "TCClassesName");
    EXPECT_EQ(restart().stringForKey("TCClassesName"), "小一班");
    // Leaves no pending turn behind for later tests.
    loop.reset();
}

// createDirectory makes every missing parent and succeeds on an existing folder, but fails on a
// regular file without changing it.
TEST(FileManager, CreatesIntermediatesAndRefusesAFileInTheWay) {
    TemporaryFolder folder;
    std::string deep = folder.path + "/a/b/c";
    EXPECT_TRUE(FileManager::createDirectory(deep));
    bool isDirectory = false;
    EXPECT_TRUE(FileManager::fileExists(deep, &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(FileManager::createDirectory(deep)) << "an existing folder is fine";

    std::string file = folder.path + "/image";
    ASSERT_TRUE(FileManager::writeFileAtomically(file, "x"));
    EXPECT_FALSE(FileManager::createDirectory(file));
    EXPECT_EQ(FileManager::readFile(file), "x") << "a file in the way is left alone";

    EXPECT_EQ(FileManager::contentsOfDirectory(folder.path), (std::vector<std::string>{"a", "image"}));
    EXPECT_TRUE(FileManager::removeItem(folder.path + "/a"));
    EXPECT_FALSE(FileManager::fileExists(deep));
    // A missing path reads as an empty optional, not as an empty string.
    EXPECT_FALSE(FileManager::readFile(deep).has_value());
}

TEST(FileManager, WritesOwnerOnlyFilesNeverThroughALink) {
    TemporaryFolder folder;
    std::string file = folder.path + "/classfile.txt";
    ASSERT_TRUE(FileManager::writeFileAtomically(file, "first"));
    // writeFileAtomically uses mode 0600 when no mode is passed.
    EXPECT_EQ(modeOf(file), 0600u) << "owner-only unless asked otherwise";

    // A link planted where the file goes is replaced; the file it points to keeps its contents.
    std::string victim = folder.path + "/victim";
    ASSERT_TRUE(FileManager::writeFileAtomically(victim, "untouched", 0644));
    FileManager::removeItem(file);
    ASSERT_EQ(::symlink(victim.c_str(), file.c_str()), 0);
    // The write replaces the link itself with a regular file, which lstat checks below, instead of
    // writing through it to victim.
    EXPECT_TRUE(FileManager::writeFileAtomically(file, "second"));
    EXPECT_EQ(FileManager::readFile(file), "second");
    EXPECT_EQ(FileManager::readFile(victim), "untouched");
    EXPECT_EQ(modeOf(victim), 0644u);
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(FileManager::contentsOfDirectory(folder.path), (std::vector<std::string>{"classfile.txt", "victim"}))
        << "no temporary file is left behind";
}

TEST(AppContainer, AnExistingContainerIsTightenedToOwnerOnly) {
    TemporaryFolder folder;
    std::string home = folder.path + "/home";
    ASSERT_TRUE(FileManager::createDirectory(home + "/Documents", 0755));
    ::chmod(home.c_str(), 0755);
    ::chmod((home + "/Documents").c_str(), 0775);
    AppContainer::useRoot(home);
    // Asking for a document path does not change the mode of an existing home; only
    // tightenToOwnerOnly() narrows it to 0700.
    AppContainer::documentPath("x");
    EXPECT_EQ(modeOf(home), 0755u) << "an existing folder is left as it is until the app launches";
    AppContainer::tightenToOwnerOnly();
    EXPECT_EQ(modeOf(home), 0700u);
    EXPECT_EQ(modeOf(home + "/Documents"), 0700u);

    // Someone else's folder or a shared one is not ours to narrow.
    EXPECT_FALSE(FileManager::tightenDirectory("/tmp"));
    EXPECT_FALSE(FileManager::tightenDirectory(home + "/missing"));
    ASSERT_EQ(::symlink(home.c_str(), (folder.path + "/link").c_str()), 0);
    ::chmod(home.c_str(), 0755);
    EXPECT_FALSE(FileManager::tightenDirectory(folder.path + "/link")) << "a link is not followed";
    EXPECT_EQ(modeOf(home), 0755u);
    AppContainer::useRoot(std::nullopt);
}

TEST(AppContainer, DocumentPathsAndJoins) {
    TemporaryFolder folder;
    AppContainer::useRoot(folder.path + "/home/");
    // The root's trailing slash is not doubled when Documents is joined, and asking for the path
    // creates the Documents folder.
    EXPECT_EQ(AppContainer::documentPath("tuchuan.sqlite"), folder.path + "/home/Documents/tuchuan.sqlite");
    EXPECT_TRUE(FileManager::fileExists(folder.path + "/home/Documents"));
    AppContainer::useRoot(std::nullopt);
    // joinPath leaves one slash between the parts whether either side has one or none, and keeps a
    // URL's "//" as it is.
    EXPECT_EQ(FileManager::joinPath("http://img.host", "/a.png"), "http://img.host/a.png");
    EXPECT_EQ(FileManager::joinPath("dir/", "/a"), "dir/a");
    EXPECT_EQ(FileManager::joinPath("dir", "a"), "dir/a");
}
