// A server reply, as the app reads every one: the body must be a JSON object (TCHttpTool and
// NetWork take it through the same reading), then its "result", "errorCode" and the models
// the screens fill from "returnResult" and from each of its rows.

#include <string_view>

#include "Classes/AppShell/CityModel.h"
#include "Classes/AppShell/KindergartenModel.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Kindergarten/Institution.h"
#include "Classes/SchoolClass/AtteListModel.h"
#include "Classes/SchoolClass/PermissionRequest.h"
#include "Classes/SchoolClass/StatisticsModel.h"
#include "Classes/SchoolClass/StudentListModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Net/JsonReply.h"
#include "Tests/Fuzz/FuzzTarget.h"

namespace {

void readEveryModel(const nlohmann::json& record) {
    BaseModel::initContentWithDic<AtteListModel>(record);
    BaseModel::initContentWithDic<StudentListModel>(record);
    BaseModel::initContentWithDic<StatisticsModel>(record);
    BaseModel::initContentWithDic<Institution>(record);
    CityModel::CityModelWithDict(record);
    KindergartenModel::kindergartenWithDict(record);
    // The class chooser files each row and reads it back later: the same record returns.
    const auto filed = PermissionRequest::fromReplyRow(record).encode();
    FUZZ_EXPECT(PermissionRequest::decode(filed).encode() == filed);
    const nlohmann::json fields = fnd::json::object(record);
    for (const auto& [key, value] : fields.items()) {
        fnd::json::text(value);
        fnd::json::integer(value);
        fnd::json::number(value);
        fnd::json::boolean(value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto reply = net::parseJsonObject(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply) return 0;
    FUZZ_EXPECT(reply->is_object());
    const bool succeeded = TCHttpTool::succeeded(*reply);
    const auto& result = fnd::json::field(*reply, "result");
    if (succeeded) FUZZ_EXPECT(result == 1 || result == "1" || result == 1.0);
    TCHttpTool::signInExpired(*reply);
    fnd::json::text(*reply, "msg");

    const auto& returned = fnd::json::field(*reply, "returnResult");
    readEveryModel(returned);
    for (const auto& row : fnd::json::array(returned)) readEveryModel(row);
    return 0;
}
