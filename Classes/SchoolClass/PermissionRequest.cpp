/*
 * Converts a class record between a reply row, its archived JSON form and the struct, using the
 * same six keys in both directions.
 */
#include "Classes/SchoolClass/PermissionRequest.h"

#include "Platform/Foundation/Json.h"

PermissionRequest PermissionRequest::fromReplyRow(const nlohmann::json& row) {
    // The reply row goes through decode, so reply rows and archives are read by a single key
    // mapping.
    return decode(fnd::json::object(row));
}

nlohmann::json PermissionRequest::encode() const {
    return {{"claId", claId},           {"claMeta", claMeta},
            {"claName", claName},       {"currEndTime", currEndTime},
            {"currStartTime", currStartTime}, {"hasCurr", hasCurr}};
}

// Each field reads its own key; a missing key leaves 0 or an empty string, as decode's helpers
// return.
PermissionRequest PermissionRequest::decode(const nlohmann::json& archived) {
    PermissionRequest record;
    record.claId = static_cast<int32_t>(fnd::json::integer(archived, "claId"));
    record.claMeta = fnd::json::text(archived, "claMeta");
    record.claName = fnd::json::text(archived, "claName");
    record.currEndTime = fnd::json::text(archived, "currEndTime");
    record.currStartTime = fnd::json::text(archived, "currStartTime");
    record.hasCurr = static_cast<int32_t>(fnd::json::integer(archived, "hasCurr"));
    return record;
}
