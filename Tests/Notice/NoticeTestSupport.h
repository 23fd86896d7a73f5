#pragma once
// Class messages as "queryMessageList" sends them, and opening the class message lists from
// the class home tab, for the notice tests.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "Classes/AppShell/GWLPhotoGroupDetailController.h"
#include "Classes/Notice/ClaMessageViewController.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Graphics/Image.h"
#include "Tests/Support/App/AppHarness.h"

namespace notices {

// The device in China time for the life of the object; the zone before is put back.
class ChinaTime {
public:
    ChinaTime() : saved_(fnd::TimeZone::defaultName()) { fnd::TimeZone::setDefault("Asia/Shanghai"); }
    ~ChinaTime() { fnd::TimeZone::setDefault(saved_); }
    ChinaTime(const ChinaTime&) = delete;
    ChinaTime& operator=(const ChinaTime&) = delete;

private:
    std::string saved_;
};

// "Now" pinned for the life of the object.
class PinnedNow {
public:
    explicit PinnedNow(fnd::Date now) { fnd::Date::setNowForTesting(now); }
    ~PinnedNow() { fnd::Date::setNowForTesting(std::nullopt); }
    PinnedNow(const PinnedNow&) = delete;
    PinnedNow& operator=(const PinnedNow&) = delete;
};

// The phone's photo library of the container: the album "相机胶卷" with one picture per width
// (each 300 points high, the widest the newest), and the library pointed at it.
inline void photoLibrary(AppHarness& app, const std::vector<int>& widths) {
    const auto folder = app.containerPath() / "Pictures";
    int age = 0;
    for (int width : widths) {
        const auto path = folder / "相机胶卷" / ("IMG_" + std::to_string(width) + ".png");
        std::filesystem::create_directories(path.parent_path());
        gfx::Image::filled({double(width), 300}, gfx::Color::rgb(0.2, 0.6, 0.3), 1).writePng(path.string());
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(++age));
    }
    dev::PhotoLibrary::setDevicePicturesFolder(folder.string());
}

// In the photo picker on screen: opens the album, chooses the photos at `rows` of its grid
// and confirms ("完成").
inline void pickFromLibrary(AppHarness& app, const std::string& album, const std::vector<int>& rows) {
    app.ui.tap(album);
    app.runUntilIdle();
    auto grid = std::dynamic_pointer_cast<GWLPhotoGroupDetailController>(app.ui.visibleViewController());
    ASSERT_TRUE(grid);
    for (int row : rows) app.ui.tap(grid->cellForItemAtIndex(size_t(row)));
    app.ui.tap("完成");
    app.runUntilIdle();
}

// A reply to a message; `rootId` makes it an answer to the reply of that id.
inline nlohmann::json reply(int id, const std::string& messageId, const std::string& creatorId, const std::string& nickname,
                            const std::string& content, const std::string& rootId = "") {
    nlohmann::json r = {{"cmcId", id},
                        {"cmcMessageId", messageId},
                        {"cmcContent", content},
                        {"cmcCreatorId", creatorId},
                        {"cmcCreatorNickname", nickname},
                        {"cmcType", "0"}};
    if (!rootId.empty()) {
        r["cmcRootId"] = rootId;
        r["cmcParentId"] = rootId;
        r["cmcTargetNickname"] = "梅子老师";
    }
    return r;
}

// A message of the poster `aId` with `photos` pictures on the image host.
inline nlohmann::json message(const std::string& id, const std::string& createTime, int aId = 100, int photos = 0,
                              nlohmann::json replies = nlohmann::json::array(), const std::string& title = "") {
    nlohmann::json pictures = nlohmann::json::array();
    for (int i = 0; i < photos; ++i) {
        const std::string path = "/pics/" + id + "_" + std::to_string(i) + ".png";
        pictures.push_back({{"cmpId", std::to_string(i)}, {"cmpUrlSmall", path}, {"cmpUrlOriginal", path}});
    }
    return {{"cmId", id},
            {"cmType", 2},
            {"cmTitle", title.empty() ? "标题" + id : title},
            {"cmeContent", "内容" + id},
            {"cmCreateTime", createTime},
            {"aId", aId},
            {"aNickname", "梅子老师"},
            {"ahImgNormal", "/avatars/" + std::to_string(aId) + ".png"},
            {"picList", pictures},
            {"replyList", std::move(replies)}};
}

inline nlohmann::json page(const std::vector<nlohmann::json>& rows) {
    return {{"result", 1}, {"msg", "成功"}, {"returnResult", rows}};
}

// Signs in as a teacher with class 12 chosen on the home tab.
inline void signInWithClass(AppHarness& app, int64_t classId = 12) {
    app.signInAs(Role::Teacher);
    app.defaults().setInteger(classId, "TCClassesID");
    app.defaults().setString("小一班", "TCClassesName");
}

// Taps "班级相册" or "公告通知" on the home tab and answers the visible list.
inline std::shared_ptr<ClaMessageViewController> openList(AppHarness& app, const std::string& button = "班级相册") {
    app.ui.tap(button);
    app.runUntilIdle();
    return std::dynamic_pointer_cast<ClaMessageViewController>(app.ui.visibleViewController());
}

}  // namespace notices
