#pragma once
// The loading rules of the class message lists over the notice cache (FMDataBase):
//   - a first load or a refresh gives the cached rows newer than the since key when the class is
//     the one the cache was last filled for ("classesID"), else asks "queryMessageList"; an
//     accepted answer replaces the cached rows of the type and class;
//   - a load-more gives the cached rows older than the max key, else asks "queryMessageList?"
//     from the last shown time; an accepted answer is added to the cache.
// Rows from the cache arrive at once, in the call. A refused answer ("result" not 1) reaches
// `errorCode` and leaves the cache as it was; a failed request reaches `failure`; so every load
// ends in exactly one callback. An answer with "errorCode" 99 ends the sign-in instead
// (TCHttpTool). Keys are row keys (FMDataBase::rowKey). Main loop only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Notice/BaseModel1.h"

class TCMessageTool {
public:
    using Rows = std::vector<BaseModel1>;
    using ErrorCode = std::function<void(const nlohmann::json& reply)>;
    using Success = std::function<void(Rows rows, bool fromCache)>;
    using Failure = std::function<void()>;

    static void newMessageWith(const std::optional<std::string>& sinceKey, int64_t classID, int type,
                               ErrorCode errorCode, Success success, Failure failure);
    static void moreMessageWith(const std::optional<std::string>& maxKey, int64_t classID, int type,
                                const std::string& lastTime, ErrorCode errorCode, Success success, Failure failure);
    // Removes the message's cached row and answers "0" when the deletion ran, "1" when it failed.
    static void deleMessageWithType(int type, int64_t classID, const BaseModel1& message,
                                    const std::function<void(const std::string&)>& success);
};
