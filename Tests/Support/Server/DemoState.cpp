/*
 * Answers each demo request from the reply files and then lets the run's handlers rewrite it.
 * `answer` takes the files' reply text, parses it, runs every handler registered for that endpoint
 * in registration order under a recursive lock, and writes the result back to text. Handlers may
 * call `readResult` for another endpoint's reply as the run would give it now; that call takes the
 * same lock again. They may also call `fileResult` for the files' reply alone. `on` does not lock
 * `handlers_`, so every kind must register before the first `answer`. The file also holds the
 * small field readers and row shapers the kinds share.
 */
#include "Tests/Support/Server/DemoState.h"

#include <iostream>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Tests/Support/Server/DemoKinds.h"
#include "Tests/Support/Server/DemoReplies.h"

namespace support {

namespace {

// Builds a request carrying only a method, an endpoint and form fields, so the reply files choose
// among replies by these fields just as they would for a real POST. Path, query and files stay
// empty.
RecordedRequest requestWith(const std::string& endpoint, const std::map<std::string, std::string>& fields) {
    RecordedRequest request;
    request.method = "POST";
    request.endpoint = endpoint;
    for (const auto& [name, value] : fields) request.form.add(name, value);
    return request;
}

// Unparsable text and JSON that is not an object both become the fallback reply, so the
// `.value("returnResult", ...)` calls made by the callers always work on an object.
nlohmann::json parsed(const std::string& text) {
    nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    return reply.is_object() ? reply : DemoReplies::fallbackReply();
}

}  // namespace

// The order of these calls is the order in which handlers run on an endpoint that several kinds
// share. Each handler captures `*state` by reference, so the returned pointer has to outlive every
// request.
std::shared_ptr<DemoState> DemoState::withEveryKind(std::shared_ptr<const DemoReplyFiles> files, std::string host,
                                                    std::chrono::sys_days today, Publisher publish) {
    auto state = std::make_shared<DemoState>(std::move(files), std::move(host), today, std::move(publish));
    keepSchools(*state);
    keepClasses(*state);
    keepAttendance(*state);
    keepClassMessages(*state);
    keepRecipes(*state);
    keepTeachers(*state);
    keepFriends(*state);
    keepSignIn(*state);
    return state;
}

DemoState::DemoState(std::shared_ptr<const DemoReplyFiles> files, std::string host, std::chrono::sys_days today,
                     Publisher publish)
    : files_(std::move(files)), host_(std::move(host)), today_(today), publish_(std::move(publish)) {}

// Lists only the endpoints that have at least one handler, each name once.
std::set<std::string> DemoState::endpoints() const {
    std::set<std::string> names;
    for (const auto& [endpoint, handlers] : handlers_) names.insert(endpoint);
    return names;
}

// Parsing here never throws. Text that is no JSON object is returned unchanged and never reaches
// the handlers. The lock is taken only after parsing, so handlers run one request at a time.
std::string DemoState::answer(const std::string& endpoint, const RecordedRequest& request) {
    const std::string text = replyText(endpoint, request);
    nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_object()) return text;
    std::lock_guard lock(mutex_);
    try {
        apply(endpoint, request, reply);
    } catch (const std::exception& error) {
        // A request the demo cannot make sense of is refused; the run goes on.
        std::cerr << "demo state: " << endpoint << ": " << error.what() << std::endl;
        // The whole reply becomes the refusal, but whatever the earlier handlers already recorded
        // in their state stays recorded.
        reply = refusal("请求有误");
    }
    // The `replace` handler turns bytes that are not UTF-8 into U+FFFD instead of throwing during
    // the dump.
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void DemoState::on(const std::string& endpoint, Handler handler) {
    handlers_[endpoint].push_back(std::move(handler));
}

// Handlers call this while they already hold `mutex_`; the recursive mutex lets the same thread
// lock it again. The endpoint's handlers run on the built request just as on a real one, so
// anything they record is recorded here too.
nlohmann::json DemoState::readResult(const std::string& endpoint, const std::map<std::string, std::string>& fields) {
    std::lock_guard lock(mutex_);
    RecordedRequest request = requestWith(endpoint, fields);
    nlohmann::json reply = parsed(replyText(endpoint, request));
    apply(endpoint, request, reply);
    return reply.value("returnResult", nlohmann::json());
}

// Takes no lock and runs no handlers, so it reads the same thing whatever the run has changed.
nlohmann::json DemoState::fileResult(const std::string& endpoint, const std::map<std::string, std::string>& fields) const {
    return parsed(replyText(endpoint, requestWith(endpoint, fields))).value("returnResult", nlohmann::json());
}

std::string DemoState::today() const {
    return DemoReplies::fill("{{day}}", today_, host_);
}

std::string DemoState::now() const {
    // The service's clock is China Standard Time, the zone the app reads message times in.
    return fnd::DateFormatter("yyyy-MM-dd HH:mm:ss", "zh_CN", "Asia/Shanghai").string(fnd::Date::now());
}

// The path is returned even when no publisher is set, though nothing is then served at it.
std::string DemoState::publish(const std::string& name, const std::string& bytes) {
    std::string path = "/uploads/" + name;
    if (publish_) publish_(path, bytes);
    return path;
}

// An endpoint or field set the files have no reply for gets the fallback reply's text.
std::string DemoState::replyText(const std::string& endpoint, const RecordedRequest& request) const {
    if (auto text = files_->answer(endpoint, request)) return *text;
    return DemoReplies::fallbackReply().dump();
}

void DemoState::apply(const std::string& endpoint, const RecordedRequest& request, nlohmann::json& reply) {
    auto found = handlers_.find(endpoint);
    if (found == handlers_.end()) return;
    for (const auto& handler : found->second) handler(request, reply);
}

std::string fieldText(const RecordedRequest& request, const std::string& name) {
    return requestField(request, name).value_or("");
}

// A null or object `returnResult` is replaced by an empty array. The returned reference points
// into `reply`, so a caller's `push_back` changes the reply itself.
nlohmann::json& listOf(nlohmann::json& reply) {
    nlohmann::json& list = reply["returnResult"];
    if (!list.is_array()) list = nlohmann::json::array();
    return list;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> parts = fnd::text::split(text, ",");
    std::erase(parts, "");
    return parts;
}

// Returns a copy, so a caller can change the found row without touching `rows`.
nlohmann::json findById(const nlohmann::json& rows, std::string_view key, const std::string& id) {
    for (const auto& row : fnd::json::array(rows))
        if (fnd::json::text(row, key) == id) return row;
    return nullptr;
}

// Rows that are not objects, and rows whose key is missing from `values`, keep their field. For
// example, `{"201": 2}` sets `type` to 2 on the row whose `aId` is 201.
void setFieldById(nlohmann::json& rows, std::string_view key, const std::string& field,
                  const std::map<std::string, long long>& values) {
    if (!rows.is_array()) return;
    for (auto& row : rows) {
        auto value = values.find(fnd::json::text(row, key));
        if (row.is_object() && value != values.end()) row[field] = value->second;
    }
}

// Worked example: rows with ids 1, 2, 3, `removed` = {2} and `added` with ids 3, 4, 2. Row 2 is
// skipped and 1 and 3 are listed. From the added rows, 3 is already listed and 2 is removed, so
// only 4 is appended, giving 1, 3, 4.
nlohmann::json withChanges(const nlohmann::json& rows, std::string_view key, const std::set<std::string>& removed,
                           const nlohmann::json& added) {
    nlohmann::json shown = nlohmann::json::array();
    std::set<std::string> listed;
    for (const auto& row : fnd::json::array(rows)) {
        const std::string id = fnd::json::text(row, key);
        if (removed.count(id)) continue;
        listed.insert(id);
        shown.push_back(row);
    }
    for (const auto& row : fnd::json::array(added)) {
        const std::string id = fnd::json::text(row, key);
        if (!removed.count(id) && !listed.count(id)) shown.push_back(row);
    }
    return shown;
}

// The null `returnResult` makes readers that use `.value("returnResult", ...)` get null.
nlohmann::json refusal(const std::string& msg) {
    return {{"result", 0}, {"msg", msg}, {"returnResult", nullptr}};
}

}  // namespace support
