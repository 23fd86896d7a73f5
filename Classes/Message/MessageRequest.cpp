/*
 * Every request goes through post, which starts from the signed-in form, sets the caller's fields
 * on top and hands both callbacks to TCHttpTool. The friend-request call and the two toasts build
 * on it, and wholeNumber turns an id given as a JSON number or decimal text into a non-negative
 * int64.
 */
#include "Classes/Message/MessageRequest.h"

#include <charconv>

#include "Classes/AppShell/Common.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"

void MessageRequest::post(const std::string& endpoint, const net::FormFields& fields, TCHttpTool::Success success,
                          TCHttpTool::Failure failure) {
    net::FormFields form = SchoolClassRequest::signedInFields();
    // The signed-in fields go in first; the caller's fields are set after them.
    for (const auto& [name, value] : fields) form.set(name, value);
    TCHttpTool::POST(SchoolClassRequest::url(endpoint), form, std::move(success), std::move(failure));
}

bool MessageRequest::sendFriendApply(int64_t friendId, const std::string& operation, const std::string& content,
                                     TCHttpTool::Success success, TCHttpTool::Failure failure) {
    // An id of 0 or below posts nothing, so neither callback is ever called; the caller must act
    // on the false result instead of waiting.
    if (friendId < 1) {
        Common::showHUDWithTitle(kNoAccount, gfx::Image(), 0, 1);
        return false;
    }
    post("sendFriendApply", {{"friendId", friendId}, {"operation", operation}, {"content", content}},
         std::move(success), std::move(failure));
    return true;
}

void MessageRequest::showRefusal(const nlohmann::json& reply) {
    Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
}

void MessageRequest::showNetworkProblem() {
    // Any global HUD is dismissed first, then the toast stays two seconds instead of the one of
    // showRefusal.
    Common::dismissGlobalHUD();
    Common::showHUDWithTitle(kNetworkProblem, gfx::Image(), 0, 2);
}

std::optional<int64_t> MessageRequest::wholeNumber(const nlohmann::json& value) {
    // A JSON integer passes only when not negative: 301 gives 301, -5 gives nothing; a fraction
    // such as 3.5 fails both number checks and is not a string, so it gives nothing.
    if (value.is_number_integer()) {
        int64_t number = value.get<int64_t>();
        return number >= 0 ? std::optional(number) : std::nullopt;
    }
    if (value.is_number_unsigned()) {
        uint64_t number = value.get<uint64_t>();
        return number <= uint64_t(INT64_MAX) ? std::optional(int64_t(number)) : std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    int64_t number = 0;
    // from_chars stops at the first non-digit, so "30a" ends before the text's end and is refused;
    // "" and text too large for int64 fail with an error; from_chars would accept "-5", which the
    // sign check refuses, and " 3" fails because spaces are not skipped.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    return number;
}
