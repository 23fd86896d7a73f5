/*
 * Runs the shared HttpClient against a local ApiServer. The tests check how form, multipart and
 * query fields are encoded, that failures reach the completion on the main loop, that cancelled
 * requests never complete, connection reuse, that no state carries from one request to the next,
 * the check of JSON replies through jsonCompletion, and the size limits on plain and gzip replies.
 * Each test sends a request, then runs the main loop until it is idle so that the completion runs
 * there. The server records each request it receives, so assertions can check it after the
 * completion has run.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/JsonReply.h"
#include "Tests/Support/Server/ApiServer.h"

using net::Error;
using net::FormFields;
using net::HttpClient;
using net::Result;
using support::ApiServer;
using support::ScriptedReply;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { loop.reset(); }
    void TearDown() override { loop.reset(); }

    // Posts and runs the main loop until the completion has run; answers what it got.
    Result postAndWait(const std::string& endpoint, const FormFields& fields, net::RequestOptions options = {}) {
        std::optional<Result> got;
        client.postForm(server.apiBase() + endpoint, fields, [&](const Result& result) { got = result; },
                        options);
        EXPECT_TRUE(loop.runUntilIdle(20));
        EXPECT_TRUE(got.has_value());
        // With no completion, this returns an empty Result, so the failed expectation reports the
        // problem instead of the test crashing.
        return got.value_or(Result{});
    }

    fnd::RunLoop& loop = fnd::RunLoop::main();
    HttpClient& client = HttpClient::shared();
    ApiServer server;
};

// `text` as a gzip stream, as a server sends a compressed reply.
std::string gzipped(const std::string& text) {
    z_stream stream{};
    // Adding 16 to the 15 window bits asks zlib for a gzip wrapper rather than a zlib one. Because
    // the output is sized by deflateBound, a single Z_FINISH call finishes the stream, and the
    // output is then cut to total_out.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, text.size()), '\0');
    // zlib takes a non-const pointer, but deflate only reads the input, so the cast leaves `text`
    // unchanged.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));  // zlib reads only
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// These values hold the form separators, plus signs, literal percent signs, multibyte text, an
// empty value, CRLF and a name that is not ASCII, so any encoding or decoding slip on either side
// changes what the server records.
const std::vector<std::pair<std::string, std::string>> kAwkwardValues = {
    {"ampersand", "a&b"},
    {"equals", "x=y=z"},
    {"plus", "1+1 2"},
    {"percent", "100%25 %"},
    {"cjk", "中文 内容，今天"},
    {"emoji", "😀"},
    {"empty", ""},
    {"new lines", "line 1\r\nline 2"},
    {"名字", "值"},
};

TEST_F(HttpClientTest, FormFieldsReachTheServerExactlyAndInOrder) {
    server.reply("sendMessage", {{"result", 1}});
    FormFields fields;
    for (const auto& [name, value] : kAwkwardValues) fields.set(name, value);
    // 2^53 + 1 cannot be held exactly in a double, so this checks that 64-bit integers are written
    // out digit for digit.
    fields.set("accountId", int64_t{9007199254740993});
    fields.set("negative", -12);
    fields.set("ratio", 0.25);
    // A bool reaches the server as "1".
    fields.set("flag", true);
    fields.set("plus", "replaced+");  // a name occurs once; setting it again keeps its place

    Result result = postAndWait("sendMessage", fields);
    ASSERT_TRUE(result.ok()) << result.error->message;
    EXPECT_EQ(result.response.status, 200);

    const auto& form = server.last("sendMessage").form;
    std::vector<std::pair<std::string, std::string>> expected = kAwkwardValues;
    // "plus" is third in kAwkwardValues, so its replaced value stays at index 2 and is not moved
    // to the end.
    expected[2].second = "replaced+";
    expected.insert(expected.end(), {{"accountId", "9007199254740993"},
                                     {"negative", "-12"},
                                     {"ratio", "0.25"},
                                     {"flag", "1"}});
    EXPECT_EQ(std::vector(form.begin(), form.end()), expected);
    EXPECT_EQ(server.last("sendMessage").method, "POST");
}

TEST_F(HttpClientTest, MultipartTextAndFilePartsReachTheServer) {
    server.reply("addMessage", {{"result", 1}});
    // The bytes include NUL, CRLF, "--" and 0xFF, so an encoder that treats file bytes as text, or
    // that cuts at something like a boundary, would change them.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0, '\r', '\n', '-', '-', 0xFF};
    std::vector<uint8_t> amr = {'#', '!', 'A', 'M', 'R', '\n', 0, 1, 2};
    FormFields fields;
    for (const auto& [name, value] : kAwkwardValues) fields.set(name, value);
    fields.set("classId", 12);

    std::optional<Result> got;
    client.postMultipart(server.apiBase() + "addMessage", fields,
                         {{"files0", "7_0_0.png", "image/png", png}, {"files1", "语音.amr", "audio/amr", amr}},
                         [&](const Result& result) { got = result; });
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_TRUE(got && got->ok());

    auto request = server.last("addMessage");
    EXPECT_EQ(request.contentType.rfind("multipart/form-data", 0), 0u);
    std::vector<std::pair<std::string, std::string>> expected = kAwkwardValues;
    expected.emplace_back("classId", "12");
    EXPECT_EQ(std::vector(request.form.begin(), request.form.end()), expected);
    ASSERT_EQ(request.files.size(), 2u);
    EXPECT_EQ(request.files[0].name, "files0");
    EXPECT_EQ(request.files[0].filename, "7_0_0.png");
    EXPECT_EQ(request.files[0].contentType, "image/png");
    EXPECT_EQ(request.files[0].bytes, std::string(png.begin(), png.end()));
    EXPECT_EQ(request.files[1].name, "files1");
    EXPECT_EQ(request.files[1].filename, "语音.amr");
    EXPECT_EQ(request.files[1].contentType, "audio/amr");
    EXPECT_EQ(request.files[1].bytes, std::string(amr.begin(), amr.end()));
}

TEST_F(HttpClientTest, GetSendsItsFieldsInTheQuery) {
    // A 201 status still counts as success.
    server.reply("checkUpdate", ScriptedReply::json({{"result", 1}}, 201));
    std::optional<Result> got;
    // The URL already holds a query, so the fields are added after it, and the order of names
    // shows deviceType first.
    client.get(server.apiBase() + "checkUpdate?deviceType=2", {{"type", 2}, {"name", "a&b 中"}},
               [&](const Result& result) { got = result; });
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_TRUE(got && got->ok());
    EXPECT_EQ(got->response.status, 201);
    EXPECT_EQ(got->response.header("content-type"), "application/json");
    EXPECT_EQ(got->response.body, R"({"result":1})");
    auto request = server.last("checkUpdate");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.query.names(), (std::vector<std::string>{"deviceType", "type", "name"}));
    EXPECT_EQ(request.query.at("name"), "a&b 中");
}

TEST_F(HttpClientTest, FailuresReachTheCompletionOnTheMainLoop) {
    struct Case {
        const char* name;
        std::function<std::string(ApiServer&)> prepare;  // answers the address to post to
        Error::Kind kind;
    };
    const std::vector<Case> cases = {
        {"time-out",
         [](ApiServer& s) {
             // The five-second delay is well past the 0.3-second time-out this case uses below.
             s.reply("slow", ScriptedReply::json({{"result", 1}}).delayed(5));
             return s.apiBase() + "slow";
         },
         Error::Kind::TimedOut},
        {"dropped connection",
         [](ApiServer& s) {
             s.reply("drop", ScriptedReply::dropConnection());
             return s.apiBase() + "drop";
         },
         Error::Kind::ConnectionFailed},
        {"nobody listening",
         [](ApiServer&) {
             // A second server is stopped before anything is sent to it, so its address has no
             // listener.
             ApiServer gone;
             std::string url = gone.apiBase() + "x";
             gone.stop();
             return url;
         },
         Error::Kind::ConnectionFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string url = c.prepare(server);
        std::optional<Result> got;
        bool onLoopThread = false;
        net::RequestOptions options;
        // Only the time-out case waits for the time-out; the others fail on their own, however
        // slow a sanitizer build makes the server.
        options.timeoutSeconds = c.kind == Error::Kind::TimedOut ? 0.3 : 15;
        client.postForm(url, {{"a", 1}}, [&](const Result& result) {
            got = result;
            // Records whether the completion ran on the main loop's thread.
            onLoopThread = loop.isLoopThread();
        }, options);
        ASSERT_TRUE(loop.runUntilIdle(20));
        ASSERT_TRUE(got.has_value());
        ASSERT_FALSE(got->ok());
        EXPECT_EQ(got->error->kind, c.kind) << got->error->message;
        EXPECT_FALSE(got->error->message.empty());
        EXPECT_TRUE(onLoopThread);
    }
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
    server.reply("slow", ScriptedReply::json({{"result", 1}}).delayed(0.3));
    server.reply("fast", {{"result", 1}});
    bool slowCompleted = false, fastCompleted = false;

    // This one is cancelled at once, before the server's 0.3-second delay is over.
    auto inFlight = client.postForm(server.apiBase() + "slow", {}, [&](const Result&) { slowCompleted = true; });
    EXPECT_TRUE(inFlight.isPending());
    inFlight.cancel();
    EXPECT_FALSE(inFlight.isPending());

    // A reply that has already arrived, whose completion waits on the loop, is dropped too.
    auto arrived = client.postForm(server.apiBase() + "fast", {}, [&](const Result&) { fastCompleted = true; });
    // Waits up to about two seconds for the server to see the request, then 100 ms more, so its
    // reply has most likely arrived and its completion is queued when cancel runs.
    for (int i = 0; i < 2000 && server.count("fast") == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    arrived.cancel();

    EXPECT_TRUE(loop.runUntilIdle(20)) << "a cancelled request holds no work";
    // Sleeping past the slow reply's 0.3-second delay before running the loop again shows that its
    // late answer does not complete either.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(loop.runUntilIdle(20));
    EXPECT_FALSE(slowCompleted);
    EXPECT_FALSE(fastCompleted);
}

TEST_F(HttpClientTest, SequentialRequestsReuseOneConnectionUnlessTold) {
    server.reply("ping", {{"result", 1}});
    long before = client.connectionsOpened();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(postAndWait("ping", {{"i", i}}).ok());
    // Five requests in a row open one client connection, and the server sees one connection.
    EXPECT_EQ(client.connectionsOpened() - before, 1);
    EXPECT_EQ(server.connectionCount(), 1);

    server.clearRequests();
    net::RequestOptions closeAfter;
    closeAfter.reuseConnection = false;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(postAndWait("ping", {{"i", i}}, closeAfter).ok());
    // Expecting 3 here, after the 1 above, relies on clearRequests also setting the server's
    // connection count back to zero.
    EXPECT_EQ(server.connectionCount(), 3);
}

// The transfer thread keeps its curl handles between requests: nothing of one request (its
// method, body, parts, time-out) may reach the next one sent on the same handle.
TEST_F(HttpClientTest, EachRequestCarriesNothingOfTheOneBefore) {
    server.reply("upload", {{"result", 1}});
    server.reply("plain", {{"result", 1}});
    server.reply("slow", ScriptedReply::json({{"result", 1}}).delayed(5));
    server.reply("late", ScriptedReply::json({{"result", 1}, {"msg", "late"}}).delayed(0.6));

    std::optional<Result> got;
    auto keep = [&](const Result& result) { got = result; };
    client.postMultipart(server.apiBase() + "upload", {{"a", 1}}, {{"file", "1.png", "image/png", {1, 2, 3}}}, keep);
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_TRUE(got && got->ok());

    // A form post made after the multipart one must be url-encoded again, with only its own field
    // and no files.
    ASSERT_TRUE(postAndWait("plain", {{"b", 2}}).ok());
    auto form = server.last("plain");
    EXPECT_EQ(form.contentType.rfind("application/x-www-form-urlencoded", 0), 0u) << form.contentType;
    EXPECT_EQ(std::vector(form.form.begin(), form.form.end()),
              (std::vector<std::pair<std::string, std::string>>{{"b", "2"}}));
    EXPECT_TRUE(form.files.empty());

    got.reset();
    client.get(server.apiBase() + "plain", {}, keep);
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_TRUE(got && got->ok());
    auto get = server.last("plain");
    // A GET made after the posts must carry no body and no content type.
    EXPECT_EQ(get.method, "GET");
    EXPECT_TRUE(get.body.empty());
    EXPECT_TRUE(get.contentType.empty()) << get.contentType;

    net::RequestOptions impatient;
    impatient.timeoutSeconds = 0.3;
    Result timedOut = postAndWait("slow", {}, impatient);
    ASSERT_TRUE(timedOut.error.has_value());
    EXPECT_EQ(timedOut.error->kind, Error::Kind::TimedOut);
    // The 0.6-second delay is past the 0.3-second time-out of the request before, so this succeeds
    // only if the default time-out was put back.
    Result patient = postAndWait("late", {});
    ASSERT_TRUE(patient.ok()) << "the time-out of the request before was kept: " << patient.error->message;

    // A handle taken out of a transfer cancelled half-way serves the next request.
    auto cancelled = client.postForm(server.apiBase() + "slow", {{"c", 3}}, [&](const Result&) { FAIL(); });
    // The timed-out request already counted once for "slow", so a count of 2 means the server has
    // received the request that is about to be cancelled.
    for (int i = 0; i < 2000 && server.count("slow") < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    cancelled.cancel();
    Result after = postAndWait("late", {{"d", 4}});
    ASSERT_TRUE(after.ok()) << after.error->message;
    EXPECT_EQ(after.response.body, R"({"msg":"late","result":1})");
    EXPECT_EQ(server.last("late").form.at("d"), "4");
}

TEST_F(HttpClientTest, JsonReplyThatIsNotAnObjectIsAFailure) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::optional<Error::Kind> failure;  // nothing: success
    };
    const std::vector<Case> cases = {
        {"object", ScriptedReply::json({{"result", 1}, {"msg", "好"}}), std::nullopt},
        {"html page", ScriptedReply::text("<html>502 Bad Gateway</html>", "text/html"), Error::Kind::BadReply},
        {"list", ScriptedReply::json(nlohmann::json::array({1, 2})), Error::Kind::BadReply},
        {"number", ScriptedReply::text("42", "application/json"), Error::Kind::BadReply},
        {"null", ScriptedReply::text("null", "application/json"), Error::Kind::BadReply},
        {"empty", ScriptedReply::text("", "application/json"), Error::Kind::BadReply},
        {"truncated", ScriptedReply::text(R"({"result":1,)", "application/json"), Error::Kind::BadReply},
        {"server error", ScriptedReply::json({{"result", 1}}, 500), Error::Kind::BadStatus},
        {"dropped", ScriptedReply::dropConnection(), Error::Kind::ConnectionFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One queued reply per case, so each request gets its own case's reply.
        server.enqueue("queryAtteList", c.reply);
        std::optional<nlohmann::json> reply;
        std::optional<Error> error;
        client.postForm(server.apiBase() + "queryAtteList", {},
                        net::jsonCompletion([&](const nlohmann::json& json) { reply = json; },
                                            [&](const Error& e) { error = e; }));
        ASSERT_TRUE(loop.runUntilIdle(20));
        if (c.failure) {
            EXPECT_FALSE(reply.has_value());
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->kind, *c.failure) << error->message;
        } else {
            EXPECT_FALSE(error.has_value());
            ASSERT_TRUE(reply.has_value());
            EXPECT_EQ(reply->at("msg"), "好");
        }
    }
}

}  // namespace

// A compressed reply is held to its limit by what it decodes to, not by the bytes that came.
TEST_F(HttpClientTest, CompressedRepliesAreDecodedAndLimitedByTheirDecodedSize) {
    struct Case {
        const char* name;
        std::string decoded;  // what the server compressed
        // A limit of 0 in RequestOptions means the default limit for a JSON reply.
        size_t limit;         // 0: the default, a JSON reply's
        bool accepted;
    };
    const Case cases[] = {
        {"a JSON reply", R"({"result":1,"msg":"好"})", 0, true},
        {"decoding to the limit", std::string(1000, '0'), 1000, true},
        {"decoding one byte past the limit", std::string(1001, '0'), 1000, false},
        {"decoding far past the default limit", std::string(net::BodyLimit::kReply + 1, '0'), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string wire = gzipped(c.decoded);
        // The compressed bytes stay small, so a rejection can come only from the decoded size.
        // Repeated zeros compress well enough even at one byte past the default limit.
        ASSERT_LT(wire.size(), 10'000u);
        server.reply("download", ScriptedReply::text(wire, "application/json").encoded("gzip"));
        net::RequestOptions options;
        options.maxBodyBytes = c.limit;
        Result got = postAndWait("download", {}, options);
        EXPECT_EQ(got.ok(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(got.response.body, c.decoded);
        } else {
            ASSERT_TRUE(got.error.has_value());
            EXPECT_EQ(got.error->kind, Error::Kind::BadReply) << got.error->message;
            EXPECT_TRUE(got.response.body.empty());
        }
    }
    server.reply("download", ScriptedReply::text("not gzip at all", "application/json").encoded("gzip"));
    // The encoding header claims gzip, but the body is not gzip, so decoding it fails.
    EXPECT_FALSE(postAndWait("download", {}).ok()) << "a body that is not what its encoding says";
}

TEST_F(HttpClientTest, BodiesLargerThanTheirKindAllowsFailWithoutBeingKept) {
    struct Case {
        const char* name;
        size_t bodyBytes;
        size_t limit;  // 0: the default, a JSON reply's
        bool accepted;
    };
    // An empty body and the default limit plus one check the rule at its edges, and the 1000-byte
    // body with a 999 limit checks a limit set by the caller.
    const Case cases[] = {
        {"a reply at the default limit", net::BodyLimit::kReply, 0, true},
        {"a reply one byte over the default limit", net::BodyLimit::kReply + 1, 0, false},
        {"a voice message at its limit", net::BodyLimit::kVoice, net::BodyLimit::kVoice, true},
        {"a voice message one byte over", net::BodyLimit::kVoice + 1, net::BodyLimit::kVoice, false},
        {"a small limit", 1000, 999, false},
        {"an empty body under any limit", 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("download", ScriptedReply::text(std::string(c.bodyBytes, 'x'), "application/octet-stream"));
        net::RequestOptions options;
        options.maxBodyBytes = c.limit;
        Result got = postAndWait("download", {}, options);
        EXPECT_EQ(got.ok(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(got.response.body.size(), c.bodyBytes);
        } else {
            ASSERT_TRUE(got.error.has_value());
            EXPECT_EQ(got.error->kind, Error::Kind::BadReply) << got.error->message;
            // The error still carries the HTTP status of 200, because the reply was refused for
            // its size and not for its status.
            EXPECT_EQ(got.error->status, 200);
            EXPECT_TRUE(got.response.body.empty());
        }
    }
    // The connection is still good for the next request.
    server.reply("ping", {{"result", 1}});
    EXPECT_TRUE(postAndWait("ping", {}).ok());
}
