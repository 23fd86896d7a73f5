#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/HttpClient.h"
#include "Tests/Support/Server/ApiServer.h"

using support::ApiServer;
using support::ScriptedReply;

namespace {

class ApiServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.reset();
        std::filesystem::create_directories(folder / "root/head");
        std::filesystem::create_directories(folder / "replies");
        std::ofstream(folder / "secret.txt") << "outside the root";
        std::ofstream(folder / "root/head/note.txt") << "inside";
        std::ofstream(folder / "replies/mySchool.json") << R"({"result":1,"returnResult":[]})";
        server.setFileRoot(folder / "root");
    }
    void TearDown() override {
        loop.reset();
        std::filesystem::remove_all(folder);
    }

    net::Response fetch(const std::string& address, bool post = true) {
        std::optional<net::Result> got;
        auto done = [&](const net::Result& result) { got = result; };
        if (post) {
            net::HttpClient::shared().postForm(server.rootUrl() + address, {{"k", "v"}}, done);
        } else {
            net::HttpClient::shared().get(server.rootUrl() + address, {}, done);
        }
        EXPECT_TRUE(loop.runUntilIdle(20));
        EXPECT_TRUE(got && got->ok());
        return got ? got->response : net::Response{};
    }

    fnd::RunLoop& loop = fnd::RunLoop::main();
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("tovira-server-" + std::to_string(::getpid()));
    ApiServer server;
};

TEST_F(ApiServerTest, QueuedRepliesComeFirstThenTheDefaultThenNotFound) {
    server.reply("queryAtteList", {{"result", 1}});
    server.enqueue("queryAtteList", ScriptedReply::json({{"result", 0}, {"msg", "第一"}}));
    server.enqueue("queryAtteList", ScriptedReply::status(500));
    EXPECT_EQ(fetch("jx/api/queryAtteList").body, R"({"msg":"第一","result":0})");
    EXPECT_EQ(fetch("jx/api/queryAtteList").status, 500);
    EXPECT_EQ(fetch("jx/api/queryAtteList").body, R"({"result":1})");
    EXPECT_EQ(fetch("jx/api/queryAtteList").body, R"({"result":1})");
    EXPECT_EQ(fetch("jx/api/unknown").status, 404);
    EXPECT_EQ(server.count("queryAtteList"), 4);
    EXPECT_EQ(server.count("unknown"), 1);
    EXPECT_EQ(server.last("queryAtteList").form.at("k"), "v");
    EXPECT_THROW(server.last("neverCalled"), std::out_of_range);
    EXPECT_THROW(server.last("queryAtteList").form.at("classId"), std::out_of_range);
}

TEST_F(ApiServerTest, RecipeActionsAreEndpointsAndRepliesLoadFromAFolder) {
    server.reply("getRecipe", {{"result", 1}, {"returnResult", "菜谱"}});
    EXPECT_EQ(fetch("video/pwlqa/index.php?m=Api&c=Recipe&a=getRecipe").body,
              R"({"result":1,"returnResult":"菜谱"})");
    auto request = server.last("getRecipe");
    EXPECT_EQ(request.path, "/video/pwlqa/index.php");
    EXPECT_EQ(request.query.names(), (std::vector<std::string>{"m", "c", "a"}));

    EXPECT_EQ(server.loadReplies(folder / "replies"), 1);
    EXPECT_EQ(fetch("jx/api/mySchool").body, R"({"result":1,"returnResult":[]})");
}

TEST_F(ApiServerTest, FilesAreServedFromInsideTheRootOnly) {
    net::Response inside = fetch("head/note.txt", false);
    EXPECT_EQ(inside.status, 200);
    EXPECT_EQ(inside.body, "inside");
    EXPECT_EQ(fetch("head/%2e%2e/%2e%2e/secret.txt", false).status, 404);
    EXPECT_EQ(server.requests().back().path, "/head/../../secret.txt") << "the guard was reached";
    EXPECT_EQ(fetch("head/missing.png", false).status, 404);
}

}  // namespace
