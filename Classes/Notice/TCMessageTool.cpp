/*
 * Loads class message lists from the notice cache first and from "queryMessageList" otherwise,
 * signing every request with the account id and token kept in user defaults. newMessageWith trusts
 * the cache only for the class last recorded under "classesID", records the asked class, then
 * posts. moreMessageWith tries the cache for older rows before posting. answerHandler turns an
 * accepted reply into rows, writes them to the cache and hands them on with fromCache false.
 * deleMessageWithType touches only the cache.
 */
#include "Classes/Notice/TCMessageTool.h"

#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Notice/FMDataBase.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

// The account id is read as text because the stored object may be a number or a string; the token
// is read as a string.
net::FormFields accountFields() {
    auto& defaults = fnd::UserDefaults::standard();
    return {{"accountId", fnd::json::text(defaults.objectForKey("aId"))}, {"accountToken", defaults.stringForKey("aToken")}};
}

// An accepted answer goes into the cache (replacing the cached rows of the type and class
// when asked to) and to the caller; a refused one leaves the cache alone.
TCHttpTool::Success answerHandler(int type, int64_t classID, bool replaceCached, TCMessageTool::ErrorCode errorCode,
                                  TCMessageTool::Success success) {
    // The reply is checked before anything else, so a refused reply never reaches the cache or
    // `success`.
    return [=](const nlohmann::json& reply) {
        if (!TCHttpTool::succeeded(reply)) {
            if (errorCode) errorCode(reply);
            return;
        }
        // Rows are mapped before the cache changes, so the cache and the caller see the same rows.
        TCMessageTool::Rows rows = model::mapper().record(reply).rows();
        // The old rows of this type and class are deleted before the new ones are saved, so a
        // refresh replaces them rather than adding to them.
        if (replaceCached) FMDataBase::deleteAllwithtype(type, classID);
        FMDataBase::saveMessage(rows, type, classID);
        if (success) success(std::move(rows), false);
    };
}

// The network error is dropped; the caller learns only that the request failed.
TCHttpTool::Failure failureHandler(TCMessageTool::Failure failure) {
    return [failure = std::move(failure)](const net::Error&) {
        if (failure) failure();
    };
}

}  // namespace

void TCMessageTool::newMessageWith(const std::optional<std::string>& sinceKey, int64_t classID, int type,
                                   ErrorCode errorCode, Success success, Failure failure) {
    TCMessageParam param;
    param.since_id = sinceKey;
    auto& defaults = fnd::UserDefaults::standard();
    // The cache is read only when the asked class equals the stored "classesID", so switching to
    // another class always goes to the service first.
    if (defaults.integerForKey("classesID") == classID) {
        Rows cached = FMDataBase::MessageWithParameter(param, type, classID);
        if (!cached.empty()) {
            if (success) success(std::move(cached), true);
            return;
        }
    }
    // The class is recorded before the request is sent, whatever its outcome.
    defaults.setInteger(classID, "classesID");
    defaults.synchronize();

    net::FormFields form = accountFields();
    form.set("classId", classID);
    form.set("type", type);
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "queryMessageList", form,
                     answerHandler(type, classID, true, std::move(errorCode), std::move(success)),
                     failureHandler(std::move(failure)));
}

void TCMessageTool::moreMessageWith(const std::optional<std::string>& maxKey, int64_t classID, int type,
                                    const std::string& lastTime, ErrorCode errorCode, Success success,
                                    Failure failure) {
    TCMessageParam param;
    param.max_id = maxKey;
    // Load-more does not check "classesID": older cached rows of this type and class are served
    // whenever there are any.
    Rows cached = FMDataBase::MessageWithParameter(param, type, classID);
    if (!cached.empty()) {
        if (success) success(std::move(cached), true);
        return;
    }

    net::FormFields form = accountFields();
    form.set("classId", std::to_string(classID));
    form.set("type", std::to_string(type));
    // The last shown time bounds the request, so the service answers with messages from before it.
    form.set("startTime", lastTime);
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "queryMessageList?", form,
                     answerHandler(type, classID, false, std::move(errorCode), std::move(success)),
                     failureHandler(std::move(failure)));
}

void TCMessageTool::deleMessageWithType(int type, int64_t classID, const BaseModel1& message,
                                        const std::function<void(const std::string&)>& success) {
    // `true` from deleteAType becomes "1" and `false` becomes "0".
    const bool failed = FMDataBase::deleteAType(type, classID, message);
    if (success) success(failed ? "1" : "0");
}
