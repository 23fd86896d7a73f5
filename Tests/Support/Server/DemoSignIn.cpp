// The daily sign-in of the demo run: the accounts signed in today and the points it gave them.

#include <algorithm>
#include <memory>

#include "Platform/Foundation/Json.h"
#include "Tests/Support/Server/DemoKinds.h"
#include "Tests/Support/Server/DemoState.h"

namespace support {

namespace {

using nlohmann::json;

// The points a sign-in gives, as the sign-in reply of the files says.
long long pointsOfToday(DemoState& state) {
    return fnd::json::integer(state.fileResult("checkIn"), "todayGetBeans");
}

long long pointsOf(DemoState& state, const std::string& accountId) {
    return fnd::json::integer(state.fileResult("getAccountInfo", {{"accountId", accountId}}), "allBeans");
}

}  // namespace

void keepSignIn(DemoState& state) {
    auto signedIn = std::make_shared<std::set<std::string>>();  // account ids signed in today
    // The first sign-in of the day is new and adds its points; later ones find it done.
    state.on("checkIn", [&state, signedIn](const RecordedRequest& request, json& reply) {
        const std::string account = fieldText(request, "accountId");
        json& result = reply["returnResult"];
        if (!result.is_object()) return;
        result["isTodayCheckIn"] = signedIn->count(account) ? 1 : 0;
        result["allBeans"] = pointsOf(state, account) + pointsOfToday(state);
        signedIn->insert(account);
    });
    state.on("checkInResult", [signedIn](const RecordedRequest& request, json& reply) {
        if (reply["returnResult"].is_object())
            reply["returnResult"]["isTodayCheckIn"] = signedIn->count(fieldText(request, "accountId")) ? 1 : 0;
    });
    state.on("getAccountInfo", [&state, signedIn](const RecordedRequest& request, json& reply) {
        json& info = reply["returnResult"];
        if (!info.is_object() || !signedIn->count(fieldText(request, "accountId"))) return;
        const long long points = pointsOfToday(state);
        info["allBeans"] = fnd::json::integer(info, "allBeans") + points;
        info["thisMonthAllGetBeans"] = fnd::json::integer(info, "thisMonthAllGetBeans") + points;
        info["distanceNextLevel"] = std::max<long long>(0, fnd::json::integer(info, "distanceNextLevel") - points);
    });
}

}  // namespace support
