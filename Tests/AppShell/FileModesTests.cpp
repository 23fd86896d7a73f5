// What the app leaves in its container after a walk through it: every file owner-only,
// every folder too, also when the container was made wider before the app launched.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Messaging/Client.h"
#include "Tests/Support/App/AppHarness.h"

namespace fs = std::filesystem;

TEST(FileModes, EverythingTheAppWritesIsOwnerOnlyAfterAWalkThroughIt) {
    AppHarness app(AppHarness::Broker | AppHarness::NotLaunched);
    fs::create_directories(app.containerPath() / "Documents");
    ::chmod(app.containerPath().c_str(), 0755);
    ::chmod((app.containerPath() / "Documents").c_str(), 0775);
    app.launch();
    app.signInAs(Role::Teacher);
    ASSERT_TRUE(app.runUntil(
        [] { return im::Client::shared().connectionStatus() == im::ConnectionStatus::Connected; }));

    // The class chooser files the classes.
    app.server.reply("queryClassList",
                     {{"result", 1}, {"returnResult", {{{"claId", 12}, {"claName", "大一班"}, {"hasCurr", 1}}}}});
    ASSERT_TRUE(app.ui.tap("请选择班级"));
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tap("大一班"));
    app.runUntilIdle();
    app.advance(1);

    // The roster's photo goes to the picture cache.
    const auto photo = gfx::Image::filled({20, 20}, gfx::Color::red(), 1).pngData();
    app.server.reply("/photos/1.png", support::ScriptedReply::text({photo.begin(), photo.end()}, "image/png"));
    app.server.reply("queryStudentList",
                     {{"result", 1},
                      {"returnResult", {{{"stuId", 1}, {"stuName", "小明"}, {"shImgNormal", "/photos/1.png"}}}}});
    ASSERT_TRUE(app.ui.tap("班级名册"));
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("/photos/1.png"), 1);
    ASSERT_TRUE(app.ui.tapBack());
    app.advance(1);

    // A chat message is stored.
    int stored = 0;
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(
        "newMessageNotification", [&](const fnd::Notification&) { ++stored; });
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", R"({"content":"明天见"})");
    ASSERT_TRUE(app.runUntil([&] { return stored > 0; }));
    app.runUntilIdle();

    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(app.containerPath()); it != fs::recursive_directory_iterator();
         ++it) {
        struct stat st {};
        ASSERT_EQ(::lstat(it->path().c_str(), &st), 0);
        const std::string name = it->path().lexically_relative(app.containerPath()).string();
        SCOPED_TRACE(name);
        ASSERT_TRUE(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) << "no links, sockets or pipes";
        EXPECT_EQ(st.st_mode & 07777, S_ISDIR(st.st_mode) ? 0700u : 0600u);
        if (S_ISREG(st.st_mode)) files.push_back(name);
    }
    struct stat st {};
    ASSERT_EQ(::stat(app.containerPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << "the container itself";

    // The walk wrote what it was meant to: the class files, the store and its journal, a picture.
    auto wrote = [&](const std::string& name) { return std::find(files.begin(), files.end(), name) != files.end(); };
    for (const char* name : {"UserDefaults.json", "Documents/classfile.txt", "Documents/permission.data",
                             "Documents/CoreDataPractice.sqlite", "Documents/CoreDataPractice.sqlite-wal"})
        EXPECT_TRUE(wrote(name)) << name;
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& name) {
        return name.find("Caches/images/") != std::string::npos;
    })) << "a cached picture";
}
