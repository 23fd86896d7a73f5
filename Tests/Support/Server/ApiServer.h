#pragma once
// The stand-in API server of the tests and the demo: HTTP on 127.0.0.1 and a free port, on a
// thread of its own. Requests are named by endpoint: the name after "/jx/api/", the action
// "a" of the recipe service "/video/pwlqa/index.php", or for anything else the path itself,
// which is served from the file root unless a reply is scripted for it.
//
//   support::ApiServer server;
//   server.reply("queryAtteList", {{"result", 1}, {"returnResult", nlohmann::json::array()}});
//   ... the app posts ...
//   EXPECT_EQ(server.last("queryAtteList").form.at("classId"), "12");
//
// Replies: a queue per endpoint (each used once, in order) in front of a default that stays.
// An endpoint with neither answers 404; an API or recipe request gets the fallback reply instead
// when one is set. Every request is recorded, but one past the limits of RequestReader.h: that is
// answered with an HTTP error and nothing of it is kept. Thread-safe.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Tests/Support/Server/RecordedRequest.h"
#include "Tests/Support/Server/RequestReader.h"
#include "Tests/Support/Server/ScriptedReply.h"

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace support {

class ApiServer {
public:
    // `port` 0 takes a free port.
    explicit ApiServer(std::filesystem::path fileRoot = {}, int port = 0);
    ~ApiServer();
    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;

    int port() const { return port_; }
    std::string rootUrl() const;  // "http://127.0.0.1:<port>/" (the image host)
    std::string apiBase() const;  // rootUrl() + "jx/api/"

    // The default reply of an endpoint.
    void reply(const std::string& endpoint, ScriptedReply reply);
    void reply(const std::string& endpoint, const nlohmann::json& body);
    // The default reply of an endpoint, made from each request (on the server's thread).
    void replyBy(const std::string& endpoint, std::function<ScriptedReply(const RecordedRequest&)> build);
    // A reply used once, after the ones queued before it.
    void enqueue(const std::string& endpoint, ScriptedReply reply);
    void enqueue(const std::string& endpoint, const nlohmann::json& body);
    // Each "<endpoint>.json" file of the folder becomes that endpoint's default reply.
    // Answers how many were loaded.
    int loadReplies(const std::filesystem::path& folder);
    void setFileRoot(std::filesystem::path fileRoot);
    // What an API or recipe request without a reply gets instead of 404.
    void setFallbackReply(ScriptedReply reply);
    // Called on the server's thread with every request as it is recorded.
    void setRequestObserver(std::function<void(const RecordedRequest&)> observer);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& endpoint) const;
    // The newest request of the endpoint; throws std::out_of_range when there is none.
    RecordedRequest last(const std::string& endpoint) const;
    int count(const std::string& endpoint) const;
    // Distinct client connections that carried the recorded requests.
    int connectionCount() const;
    void clearRequests();

    void stop();

private:
    void handle(const httplib::Request& request, httplib::Response& response,
                const httplib::ContentReader* reader);
    ReadRequest record(const httplib::Request& request, const httplib::ContentReader* reader);
    ScriptedReply replyFor(const RecordedRequest& request);
    bool serveFile(const RecordedRequest& request, httplib::Response& response);
    // Answers the status and closes the connection; nothing of the request is kept.
    void refuse(httplib::Response& response, int status, const std::string& reason, int remotePort) const;
    static void cutOff(httplib::Response& response);
    bool waitUnlessStopping(double seconds);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::filesystem::path fileRoot_;
    std::map<std::string, ScriptedReply> defaults_;
    std::map<std::string, std::function<ScriptedReply(const RecordedRequest&)>> builders_;
    std::optional<ScriptedReply> fallback_;
    std::function<void(const RecordedRequest&)> observer_;
    std::map<std::string, std::deque<ScriptedReply>> queues_;
    std::vector<RecordedRequest> requests_;
    std::set<int> connections_;
};

}  // namespace support
