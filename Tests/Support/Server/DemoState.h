#pragma once
// What the demo server keeps of one run, so that what the app sends shows up where a person
// looks next: a posted notice at the top of its class's list, a sent attendance in the counts,
// a created class in the class lists. The reply files stay the data; each kind of record keeps
// only what the run changed (one place per kind) and rewrites the replies of the reads that
// show it. Everything lives in memory: a new run starts from the files again.
//
// A kind registers handlers for the endpoints it keeps or shows (DemoKinds.h lists the kinds);
// a handler gets the request and the reply the files gave for it, records what the request
// writes and changes the reply in place. Several kinds may handle one endpoint; they run in
// the order they were registered.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Tests/Support/Server/DemoReplyFiles.h"
#include "Tests/Support/Server/RecordedRequest.h"

namespace support {

class DemoState {
public:
    using Handler = std::function<void(const RecordedRequest& request, nlohmann::json& reply)>;
    // Serves the bytes as a picture at a path of the image host from then on ("/uploads/...").
    using Publisher = std::function<void(const std::string& path, const std::string& bytes)>;

    // Every kind of DemoKinds.h registered. `host` is the image host's root ("http://127.0.0.1:<port>/").
    static std::shared_ptr<DemoState> withEveryKind(std::shared_ptr<const DemoReplyFiles> files, std::string host,
                                                    std::chrono::sys_days today, Publisher publish);
    DemoState(std::shared_ptr<const DemoReplyFiles> files, std::string host, std::chrono::sys_days today,
              Publisher publish);

    std::set<std::string> endpoints() const;
    // Any thread: keeps what the request writes and answers the run's reply (the files' reply
    // changed by the kinds; a file that holds no JSON object as it is).
    std::string answer(const std::string& endpoint, const RecordedRequest& request);

    // For the kinds: registers a handler while the state is set up, before the first request.
    void on(const std::string& endpoint, Handler handler);
    // For the kinds' handlers (called under the state's lock, which they may take again).
    // The "returnResult" of a request with these fields as the run would answer it now (every
    // kind's handlers applied), or as the files alone give it; null when the reply has none.
    nlohmann::json readResult(const std::string& endpoint, const std::map<std::string, std::string>& fields = {});
    nlohmann::json fileResult(const std::string& endpoint, const std::map<std::string, std::string>& fields = {}) const;
    std::string today() const;  // the day the server started, "yyyy-MM-dd"
    std::string now() const;    // "yyyy-MM-dd HH:mm:ss", China Standard Time as the service's clock
    const std::string& host() const { return host_; }
    // Serves the bytes at "/uploads/<name>" of the image host; answers that path.
    std::string publish(const std::string& name, const std::string& bytes);

private:
    std::string replyText(const std::string& endpoint, const RecordedRequest& request) const;
    void apply(const std::string& endpoint, const RecordedRequest& request, nlohmann::json& reply);

    std::shared_ptr<const DemoReplyFiles> files_;
    std::string host_;
    std::chrono::sys_days today_;
    Publisher publish_;
    std::recursive_mutex mutex_;
    std::map<std::string, std::vector<Handler>> handlers_;
};

// Small readers of request fields and reply values, shared by the kinds (reply values are
// read with fnd::json: an id as text is "201" for 201 and "201").
std::string fieldText(const RecordedRequest& request, const std::string& name);  // "" when absent
// The reply's "returnResult" as a list, made one when it is not.
nlohmann::json& listOf(nlohmann::json& reply);
// The parts of a comma-separated field that are not empty ("5005,,5007" -> "5005", "5007").
std::vector<std::string> splitList(const std::string& text);

// Small shapers of replies, shared by the kinds.
// The first row of the list whose `key` reads as `id`; null when there is none.
nlohmann::json findById(const nlohmann::json& rows, std::string_view key, const std::string& id);
// Sets `field` of every row whose `key` has a value in `values` to that value.
void setFieldById(nlohmann::json& rows, std::string_view key, const std::string& field,
                  const std::map<std::string, long long>& values);
// The rows, then the added rows, less those whose `key` is in `removed`; an added row whose id
// is listed already stays out.
nlohmann::json withChanges(const nlohmann::json& rows, std::string_view key, const std::set<std::string>& removed,
                           const nlohmann::json& added);
// A reply that refuses the request with a message for the user.
nlohmann::json refusal(const std::string& msg);

}  // namespace support
