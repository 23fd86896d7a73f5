/*
 * Tests the support ApiServer, both through the shared HttpClient and over raw sockets. The tests
 * cover replies scripted per endpoint name, the record kept of each request, files served only
 * from inside a root folder, and the limits on request size. The fixture builds a folder per
 * process that holds a file outside the root, a file inside it, and a folder of reply files. fetch
 * drives one request through the main run loop. The socket helpers below write requests byte for
 * byte, so they can break limits and send malformed headers that HttpClient would not produce.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
        // This file sits beside the root, not inside it, so the traversal test has a real file
        // that it must fail to reach.
        std::ofstream(folder / "secret.txt") << "outside the root";
        std::ofstream(folder / "root/head/note.txt") << "inside";
        // The file name gives the endpoint: loadReplies below makes this file the reply for
        // mySchool.
        std::ofstream(folder / "replies/mySchool.json") << R"({"result":1,"returnResult":[]})";
        server.setFileRoot(folder / "root");
    }
    void TearDown() override {
        loop.reset();
        std::filesystem::remove_all(folder);
    }

    // POST sends the form k=v, which the first test reads back; GET serves the file tests. On a
    // failure it returns an empty Response, so the caller's expectation fails instead of the test
    // crashing.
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
    // reply sets the default for an endpoint, and enqueue adds one-shot replies that are used up
    // in order before it. The first fetch gets the queued JSON, the second gets the 500, and the
    // third and fourth get the default. count includes the 500 and the 404, so it counts every
    // request that was received.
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
    // The endpoint name comes from the `a` query parameter. The recorded path leaves out the
    // query, and the query names keep the order they were sent in.
    server.reply("getRecipe", {{"result", 1}, {"returnResult", "菜谱"}});
    EXPECT_EQ(fetch("video/pwlqa/index.php?m=Api&c=Recipe&a=getRecipe").body,
              R"({"result":1,"returnResult":"菜谱"})");
    auto request = server.last("getRecipe");
    EXPECT_EQ(request.path, "/video/pwlqa/index.php");
    EXPECT_EQ(request.query.names(), (std::vector<std::string>{"m", "c", "a"}));

    // loadReplies answers how many reply files it read: one here.
    EXPECT_EQ(server.loadReplies(folder / "replies"), 1);
    EXPECT_EQ(fetch("jx/api/mySchool").body, R"({"result":1,"returnResult":[]})");
}

TEST_F(ApiServerTest, FilesAreServedFromInsideTheRootOnly) {
    net::Response inside = fetch("head/note.txt", false);
    EXPECT_EQ(inside.status, 200);
    EXPECT_EQ(inside.body, "inside");
    // The encoded dots are decoded before the path is checked; the recorded path below shows this.
    // The answer is 404 and not the file outside the root.
    EXPECT_EQ(fetch("head/%2e%2e/%2e%2e/secret.txt", false).status, 404);
    EXPECT_EQ(server.requests().back().path, "/head/../../secret.txt") << "the guard was reached";
    EXPECT_EQ(fetch("head/missing.png", false).status, 404);
}

// ---- request limits

struct Answer {
    int status = 0;       // 0 when no answer came
    bool closed = false;  // the server ended the connection after its error answer
};

// One request over a connection of its own, written as far as the server takes it; then the
// answer's status and whether the connection ended after it.
Answer exchange(int port, const std::string& request) {
    Answer answer;
    // The socket goes straight to the loopback port, so the request reaches the server exactly as
    // written, with no client library to correct it.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // Ten seconds for each send and each read, so a server that stops reading or answering cannot
    // hang the test.
    timeval wait{10, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return answer;
    }
    for (size_t sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL turns a write to a connection the server has closed into an error return
        // instead of SIGPIPE. The loop then stops and still reads the error answer the server sent
        // before closing.
        const ssize_t n = ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server stopped reading
        sent += static_cast<size_t>(n);
    }
    std::string received;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    size_t length = 0;
    // Reads until the head is complete and the body has fully arrived. Example: a head whose blank
    // line starts at 100, with Content-Length 12, stops once 116 bytes have arrived. With no
    // length field, it stops at the end of the head.
    while (headEnd == std::string::npos || received.size() < headEnd + 4 + length) {
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
        if (headEnd == std::string::npos && (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
            const size_t field = received.find("Content-Length: ");
            // The 16 skips the text "Content-Length: ". The match counts only inside the head;
            // when there is no match, find gives npos, which is never below headEnd.
            if (field < headEnd) length = std::stoul(received.substr(field + 16));
        }
    }
    // The three status digits follow the 9-character "HTTP/1.1 " prefix. Any other reply leaves
    // the status at 0.
    if (received.rfind("HTTP/1.1 ", 0) == 0) answer.status = std::stoi(received.substr(9, 3));
    timeval brief{2, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &brief, sizeof brief);
    if (answer.status >= 400) {  // a kept connection would hold this read for its time-out
        const ssize_t more = ::recv(socket, buffer, sizeof buffer, 0);
        // A read of 0 means the server closed the connection, and an error other than a time-out
        // means it reset it. A read that times out after two seconds means the connection was left
        // open, so closed stays false.
        answer.closed = more == 0 || (more < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    ::close(socket);
    return answer;
}

std::string head(const std::string& endpoint, const std::string& contentType, const std::string& length) {
    // The `length` argument carries its own CRLF, or several header lines. The extra CRLF ends the
    // head, and no body is added.
    return "POST /jx/api/" + endpoint + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + contentType + "\r\n" +
           length + "\r\n";
}

std::string post(const std::string& endpoint, const std::string& contentType, const std::string& body) {
    return head(endpoint, contentType, "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
}

// Makes `fields` fields in all: fields-1 short ones followed by a final content field of
// lastValueBytes. Example: (3, 2) gives "f0=1&f1=1&content=aa". A count of 0 or 1 still gives the
// content field alone.
std::string urlEncoded(const std::string& endpoint, size_t fields, size_t lastValueBytes) {
    std::string body;
    for (size_t i = 0; i + 1 < fields; ++i) body += "f" + std::to_string(i) + "=1&";
    body += "content=" + std::string(lastValueBytes, 'a');
    return post(endpoint, "application/x-www-form-urlencoded", body);
}

struct Part {
    std::string name, filename;
    size_t bytes;
};

std::string multipart(const std::string& endpoint, const std::vector<Part>& parts) {
    std::string body;
    for (const Part& part : parts) {
        body += "--XyZ\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
        // Only parts with a filename become file parts, with a PNG type. The others are text
        // fields whose value is `bytes` repeated characters.
        if (!part.filename.empty()) body += "; filename=\"" + part.filename + "\"\r\nContent-Type: image/png";
        body += "\r\n\r\n" + std::string(part.bytes, 'p') + "\r\n";
    }
    body += "--XyZ--\r\n";
    return post(endpoint, "multipart/form-data; boundary=XyZ", body);
}

// The post of a class message with nine photos of `photoBytes` and `moreFields` text fields.
std::string classPost(size_t photoBytes, size_t moreFields, size_t textBytes) {
    // Makes 2 + moreFields + 9 parts. Example: moreFields = 4096 - 11 gives exactly 4096 parts,
    // and 4096 - 10 gives one too many.
    std::vector<Part> parts{{"accountId", "", 3}, {"content", "", textBytes}};
    for (size_t i = 0; i < moreFields; ++i) parts.push_back({"f" + std::to_string(i), "", 1});
    for (int i = 0; i < 9; ++i) parts.push_back({"files" + std::to_string(i), "100_" + std::to_string(i) + ".png", photoBytes});
    return multipart("addMessage", parts);
}

std::string chunked(const std::string& endpoint, size_t chunks, size_t chunkBytes) {
    std::string request = head(endpoint, "application/octet-stream", "Transfer-Encoding: chunked\r\n");
    char size[32];
    // Chunk sizes are written in hex. Example: chunkBytes = 2^20 - 32 gives "fffe0". The body
    // carries chunks × chunkBytes bytes, followed by the zero-size chunk that ends it.
    std::snprintf(size, sizeof size, "%zx\r\n", chunkBytes);
    for (size_t i = 0; i < chunks; ++i) request += size + std::string(chunkBytes, 'c') + "\r\n";
    return request + "0\r\n\r\n";
}

TEST_F(ApiServerTest, ARequestPastALimitIsAnsweredWithAnErrorAndNothingOfItIsKept) {
    // The limits: a body of 32 MiB, a text field of 1 MiB, 4096 fields or parts.
    constexpr size_t MiB = size_t{1} << 20;
    constexpr size_t field = MiB, fields = 4096;
    // The requests for this endpoint send only a head, so the server has to refuse them from their
    // headers alone.
    const std::string noBody = "addMessage";
    struct Case {
        const char* what;
        std::string request;
        int status;  // 200: answered and kept as the app's requests are
    };
    const Case cases[] = {
        {"nine photos of 3 MiB and a long notice", classPost(3 * MiB, 10, 100'000), 200},
        {"url-encoded: as many fields as allowed, the last at the field limit", urlEncoded("a", fields, field), 200},
        {"multipart: as many parts as allowed, a text at the field limit", classPost(1, fields - 11, field), 200},
        {"a chunked body up to the limit", chunked("a", 32, MiB - 32), 200},
        {"url-encoded: a field one byte past", urlEncoded("a", 2, field + 1), 413},
        {"url-encoded: one field too many", urlEncoded("a", fields + 1, 1), 413},
        {"url-encoded: 500,000 fields", urlEncoded("a", 500'000, 1), 413},
        {"multipart: a text one byte past", classPost(1, 0, field + 1), 413},
        {"multipart: one part too many", classPost(1, fields - 10, 1), 413},
        {"a stated length past the body limit", head(noBody, "text/plain", "Content-Length: 33554433\r\n"), 413},
        {"a stated length of 10^12, no body sent", head(noBody, "text/plain", "Content-Length: 1000000000000\r\n"), 413},
        {"a chunked body past the limit", chunked("a", 33, MiB), 413},
        {"a length with letters", head(noBody, "text/plain", "Content-Length: 12abc\r\n") + "123456789012", 400},
        {"a negative length", head(noBody, "text/plain", "Content-Length: -1\r\n") + "x", 400},
        {"two lengths", head(noBody, "text/plain", "Content-Length: 1\r\nContent-Length: 2\r\n") + "xy", 400},
    };
    // The fallback answers endpoints that have no reply of their own, such as "a", so the requests
    // that are allowed get a 200.
    server.setFallbackReply(ScriptedReply::json({{"result", 1}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing before each case makes the request count below belong to that case alone.
        server.clearRequests();
        const Answer answer = exchange(server.port(), c.request);
        EXPECT_EQ(answer.status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(server.requests().size(), 1u);
        } else {
            // A refused request leaves no record. Its connection must also be closed, or exchange
            // would wait out its two-second read.
            EXPECT_TRUE(server.requests().empty());
            EXPECT_TRUE(answer.closed) << "no worker is left waiting for the rest";
        }
    }
    // The first case is sent again so that what the server kept can be checked: nine files with
    // the last at 3 MiB, and the text at its full length.
    const auto posted = classPost(3 * MiB, 10, 100'000);
    server.clearRequests();
    ASSERT_EQ(exchange(server.port(), posted).status, 200);
    const auto kept = server.last("addMessage");
    ASSERT_EQ(kept.files.size(), 9u);
    EXPECT_EQ(kept.files[8].bytes.size(), 3 * MiB);
    EXPECT_EQ(kept.form.at("content").size(), 100'000u);
    EXPECT_EQ(fetch("jx/api/mySchool").status, 200) << "the server goes on serving";
}

}  // namespace
