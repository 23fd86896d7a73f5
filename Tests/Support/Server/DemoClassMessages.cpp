// Notices and album entries of the demo run: posts, replies and deletions.

#include <algorithm>
#include <memory>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Tests/Support/Server/DemoKinds.h"
#include "Tests/Support/Server/DemoState.h"

namespace support {

namespace {

using nlohmann::json;

// Replies are kept by message id, apart from the posts, so they can be added both to this run's
// posts and to messages served from files.
struct ClassMessages {
    json posted = json::array();                   // newest first; each names its class and type
    std::map<std::string, std::vector<json>> replies;  // message id -> replies sent in this run
    std::set<std::string> deleted;                 // message ids
    int nextMessage = 8501;
    int nextReply = 9801;
};

// The account's id, name and pictures, as the personal tab's reply gives them.
json poster(DemoState& state, const RecordedRequest& request) {
    // Whatever the file reply holds, aId is set from the request's accountId as an integer, and an
    // account without a file reply gets an object holding only that.
    const std::string account = fieldText(request, "accountId");
    json info = state.fileResult("getAccountInfo", {{"accountId", account}});
    if (!info.is_object()) info = json::object();
    info["aId"] = fnd::text::integerValue(account);
    return info;
}

// The message as lists show it now, wherever it was posted; null when there is none.
json findMessage(DemoState& state, const ClassMessages& messages, const std::string& id) {
    // This run's posts are searched first, then the file replies of the type "2" and type "3"
    // lists, asked for without a class, in that order.
    json message = findById(messages.posted, "cmId", id);
    for (const char* type : {"2", "3"})
        if (message.is_null()) message = findById(state.fileResult("queryMessageList", {{"type", type}}), "cmId", id);
    return message;
}

// Ids are "<message>-<order>", so message 8501's first picture is "8501-0"; all three sizes share
// the one published path.
json photo(const std::string& messageId, int order, const std::string& path, const json& who, const std::string& time) {
    return {{"cmpId", messageId + "-" + std::to_string(order)}, {"cmpMessageId", messageId},
            {"cmpOrder", std::to_string(order)}, {"cmpStatus", "1"}, {"cmpCreatorId", fnd::json::text(who, "aId")},
            {"cmpCreateTime", time}, {"cmpUrlSmall", path}, {"cmpUrlNormal", path}, {"cmpUrlOriginal", path}};
}

void post(DemoState& state, ClassMessages& messages, const RecordedRequest& request) {
    const json who = poster(state, request);
    const std::string id = std::to_string(messages.nextMessage++);
    const std::string time = state.now();
    json photos = json::array();
    for (const auto& file : request.files) {
        // Only parts whose name starts with "files" count, up to nine. order follows the kept
        // pictures, so a skipped part leaves no gap.
        if (file.name.rfind("files", 0) != 0 || photos.size() >= 9) continue;
        int order = static_cast<int>(photos.size());
        std::string path = state.publish("messages/" + id + "_" + std::to_string(order) + ".png", file.bytes);
        photos.push_back(photo(id, order, path, who, time));
    }
    json readers = json::array();
    for (const auto& pupil : splitList(fieldText(request, "readerIds"))) readers.push_back({{"stuId", pupil}});
    // Inserted at the front so that posted stays newest first. ahImgSmall and ahImgLarge reuse the
    // poster's normal-size picture.
    messages.posted.insert(messages.posted.begin(), json{
        {"cmId", id},
        {"cmClassId", fnd::text::integerValue(fieldText(request, "classId"))},
        {"cmType", fnd::text::integerValue(fieldText(request, "type"))},
        {"cmTitle", fieldText(request, "title")},
        {"cmStatus", 1},
        {"cmRange", fnd::text::integerValue(fieldText(request, "range"))},
        {"cmIsPic", photos.empty() ? 0 : 1},
        {"cmCreateTime", time},
        {"cmeContent", fieldText(request, "content")},
        {"cmdUps", 0},
        {"aId", who.value("aId", json())},
        {"aUsername", who.value("aUsername", "")},
        {"aNickname", who.value("aNickname", "")},
        {"ahImgSmall", who.value("ahImgNormal", "")},
        {"ahImgNormal", who.value("ahImgNormal", "")},
        {"ahImgLarge", who.value("ahImgNormal", "")},
        {"upsList", json::array()},
        {"replyList", json::array()},
        {"picList", photos},
        {"readerList", readers},
    });
}

// The reply the files made from the request ("messageId", "content"), as the replier's own.
json reply(DemoState& state, ClassMessages& messages, const RecordedRequest& request, json record) {
    const json who = poster(state, request);
    const std::string messageId = fieldText(request, "messageId");
    // record is the file reply's returnResult, so the fields set here override it and the fields
    // it already had are kept.
    record["cmcId"] = messages.nextReply++;
    record["cmcMessageId"] = messageId;
    record["cmcContent"] = fieldText(request, "content");
    record["cmcCreateTime"] = state.now();
    record["cmcCreatorId"] = fnd::json::text(who, "aId");
    record["cmcCreatorNickname"] = who.value("aNickname", "");
    record["cmcCreatorUsername"] = who.value("aUsername", "");
    for (const char* size : {"cmcCreatorHeadImgSmall", "cmcCreatorHeadImgNormal", "cmcCreatorHeadImgLarge"})
        record[size] = who.value("ahImgNormal", "");
    // Only when rootId is present does the record name a root, a parent and a target account.
    if (requestField(request, "rootId")) {
        // An answer to a reply: it names the reply answered and its writer.
        const std::string target = fieldText(request, "targetAccountId");
        record["cmcRootId"] = fieldText(request, "rootId");
        record["cmcParentId"] = fieldText(request, "parentId");
        record["cmcTargetAccountId"] = target;
        json message = findMessage(state, messages, messageId);
        json earlier = fnd::json::array(message, "replyList");
        for (const auto& added : messages.replies[messageId]) earlier.push_back(added);
        // The file's replies to the message and this run's replies are searched together. No break
        // is taken, so the last reply written by the target account sets the nickname and
        // username.
        for (const auto& answered : earlier) {
            if (fnd::json::text(answered, "cmcCreatorId") != target) continue;
            record["cmcTargetNickname"] = answered.value("cmcCreatorNickname", "");
            record["cmcTargetUsername"] = answered.value("cmcCreatorUsername", "");
        }
    }
    // Stored so that showList adds it to its message and a later answer can find its writer.
    messages.replies[messageId].push_back(record);
    return record;
}

// The list of one class and type as the run shows it: this run's posts first, deletions gone,
// replies added; with "startTime" (loading older entries) only those created before it.
void showList(const ClassMessages& messages, const RecordedRequest& request, json& reply) {
    const long long classId = fnd::text::integerValue(fieldText(request, "classId"));
    const long long type = fnd::text::integerValue(fieldText(request, "type"));
    json posted = json::array();
    for (const auto& message : messages.posted)
        if (fnd::json::integer(message, "cmClassId") == classId && fnd::json::integer(message, "cmType") == type)
            posted.push_back(message);
    const std::string startTime = fieldText(request, "startTime");
    json shown = json::array();
    for (auto& message : withChanges(posted, "cmId", messages.deleted, listOf(reply))) {
        const std::string id = fnd::json::text(message, "cmId");
        // Times are compared as text. A message created at or after startTime is left out.
        if (!startTime.empty() && fnd::json::text(message, "cmCreateTime") >= startTime) continue;
        if (auto added = messages.replies.find(id); added != messages.replies.end()) {
            json& list = message["replyList"];
            if (!list.is_array()) list = json::array();
            for (const auto& record : added->second) list.push_back(record);
        }
        shown.push_back(message);
    }
    // The whole returnResult is replaced, whatever shape the file reply gave it.
    reply["returnResult"] = shown;
}

}  // namespace

void keepClassMessages(DemoState& state) {
    auto messages = std::make_shared<ClassMessages>();
    // One ClassMessages is shared by the four handlers through the shared_ptr. state is captured
    // by reference, so it must outlive the handlers.
    state.on("addMessage", [&state, messages](const RecordedRequest& request, json&) { post(state, *messages, request); });
    state.on("replyMessage", [&state, messages](const RecordedRequest& request, json& answer) {
        // A file reply without an object returnResult still gets a full reply record, built from
        // an empty object.
        json record = answer.value("returnResult", json::object());
        answer["returnResult"] = reply(state, *messages, request, record.is_object() ? record : json::object());
    });
    // A deletion only hides the id in lists; findMessage still finds a deleted post, so replies to
    // it still resolve.
    state.on("deleteMessage", [messages](const RecordedRequest& request, json&) {
        messages->deleted.insert(fieldText(request, "messageId"));
    });
    state.on("queryMessageList", [messages](const RecordedRequest& request, json& answer) {
        showList(*messages, request, answer);
    });
}

}  // namespace support
