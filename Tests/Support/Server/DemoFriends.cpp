// Friends of the demo run, per signed-in account: requests answered, friendships ended.

#include <memory>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Tests/Support/Server/DemoKinds.h"
#include "Tests/Support/Server/DemoState.h"

namespace support {

namespace {

using nlohmann::json;

// One account's friend changes; after each handler an id sits in at most one of added and ended,
// because each handler takes it out of the other.
struct Friendships {
    std::map<std::string, long long> answers;  // asker's account id -> 1 agreed, 2 refused
    std::map<std::string, json> added;         // account id -> friend row
    std::set<std::string> ended;               // account ids
};

using FriendsByAccount = std::map<std::string, Friendships>;

// "op2" answers a request: "同意小伙伴" makes the asker a friend, "拒绝小伙伴" refuses.
void answerRequest(DemoState& state, Friendships& mine, const RecordedRequest& request) {
    if (fieldText(request, "operation") != "op2") return;
    const std::string content = fieldText(request, "content");
    // Any other content gives 0, and the request then changes nothing.
    const long long status = content == "同意小伙伴" ? 1 : content == "拒绝小伙伴" ? 2 : 0;
    const std::string asker = fieldText(request, "friendId");
    if (status == 0) return;
    // Only askers that appear in the files' own request list are answered; for any other id the
    // state stays as it was.
    const json row = findById(state.fileResult("queryMyFriendApply"), "afaApplyUserId", asker);
    if (row.is_null()) return;
    // A later answer to the same asker replaces the earlier one.
    mine.answers[asker] = status;
    if (status != 1) return;
    const std::string avatar = fnd::json::text(row, "ahImgNormal");
    // The friend row is built from the request row: aId is the asker's id as a number, aUnionCode
    // keeps it as text, and the one avatar fills all three image sizes.
    mine.added[asker] = {{"aId", fnd::text::integerValue(asker)}, {"aNickname", fnd::json::text(row, "aNickname")},
                         {"aUsername", fnd::json::text(row, "aUsername")}, {"ahImgNormal", avatar},
                         {"ahImgLarge", avatar}, {"ahImgSmall", avatar}, {"aUnionCode", asker}, {"asRelation", 2}};
    // A friend agreed again after an ended friendship must leave the ended set, or reads would
    // still treat them as ended.
    mine.ended.erase(asker);
}

// "operate" 1 ends a friendship.
void endFriendship(Friendships& mine, const RecordedRequest& request) {
    // Other values of operate are ignored.
    if (fieldText(request, "operate") != "1") return;
    const std::string other = fieldText(request, "friendId");
    mine.added.erase(other);
    // Ending drops any row added this run and marks the id, so contact reads set its isFriend to
    // 0.
    mine.ended.insert(other);
}

void showRequests(const Friendships& mine, json& reply) {
    setFieldById(listOf(reply), "afaApplyUserId", "afaStatus", mine.answers);
}

void showFriends(const Friendships& mine, json& reply) {
    json added = json::array();
    // Added rows go out in key order of the account id text, not in the order they were agreed.
    for (const auto& [id, row] : mine.added) added.push_back(row);
    reply["returnResult"] = withChanges(listOf(reply), "aId", mine.ended, added);
}

void showContacts(const Friendships& mine, json& reply) {
    for (auto& row : listOf(reply)) {
        const std::string id = fnd::json::text(row, "numberAccountId");
        if (mine.ended.count(id)) row["isFriend"] = 0;
        // Contacts named in neither set keep the files' isFriend value.
        if (mine.added.count(id)) row["isFriend"] = 1;
    }
}

}  // namespace

void keepFriends(DemoState& state) {
    // The map sits behind a shared pointer so that every handler below shares it and it outlives
    // this call.
    auto friends = std::make_shared<FriendsByAccount>();
    auto mine = [friends](const RecordedRequest& request) -> Friendships& {
        // operator[] makes an empty record the first time an account is seen, so reads before any
        // write change nothing.
        return (*friends)[fieldText(request, "accountId")];
    };
    // state is captured by reference and must outlive the server's handlers; the write endpoints
    // leave the reply as it is.
    state.on("sendFriendApply", [&state, mine](const RecordedRequest& request, json&) {
        answerRequest(state, mine(request), request);
    });
    state.on("managerFriendShip", [mine](const RecordedRequest& request, json&) { endFriendship(mine(request), request); });
    state.on("queryMyFriendApply", [mine](const RecordedRequest& request, json& reply) { showRequests(mine(request), reply); });
    state.on("queryMyFollowList", [mine](const RecordedRequest& request, json& reply) { showFriends(mine(request), reply); });
    state.on("mobileContacts", [mine](const RecordedRequest& request, json& reply) { showContacts(mine(request), reply); });
}

}  // namespace support
