#pragma once
// What the friend and group screens share when they talk to the API server: the signed-in
// form posted through TCHttpTool, the friend-request call "sendFriendApply", and the two
// toasts of a refused or failed request.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Net/FormFields.h"

class MessageRequest {
public:
    static constexpr const char* kNetworkProblem = "网络好像有点儿问题";
    // Shown instead of a friend request for a record that names no account.
    static constexpr const char* kNoAccount = "找不到该用户的账号，无法发送申请";

    // "sendFriendApply": "op1" asks, "op2" answers; the answer is told by its content.
    static constexpr const char* kAsk = "op1";
    static constexpr const char* kAnswer = "op2";
    static constexpr const char* kAgree = "同意小伙伴";
    static constexpr const char* kRefuse = "拒绝小伙伴";

    // Posts "accountId", "accountToken" (the sign-in keys), then `fields`, to the endpoint on
    // the API base address.
    static void post(const std::string& endpoint, const net::FormFields& fields, TCHttpTool::Success success,
                     TCHttpTool::Failure failure);

    // "sendFriendApply" with "friendId", "operation" and "content". An id below 1 names nobody:
    // nothing is sent, the toast kNoAccount shows, and false is answered.
    static bool sendFriendApply(int64_t friendId, const std::string& operation, const std::string& content,
                                TCHttpTool::Success success, TCHttpTool::Failure failure);

    // A refused request: its "msg" for a second. A failed one: kNetworkProblem for two.
    static void showRefusal(const nlohmann::json& reply);
    static void showNetworkProblem();

    // An id that arrives as a number (301) or as decimal text ("301"); nothing for anything
    // else (letters, an empty text, null, a fraction, a negative number).
    static std::optional<int64_t> wholeNumber(const nlohmann::json& value);
};
