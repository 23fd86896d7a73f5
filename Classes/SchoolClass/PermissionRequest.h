#pragma once
// The part of a class record that the class chooser keeps in "permission.data".

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

struct PermissionRequest {
    int32_t claId = 0;
    std::string claMeta;
    std::string claName;
    std::string currEndTime;
    std::string currStartTime;
    int32_t hasCurr = 0;

    // From a class row of "%@queryClassList"; keys it does not know are skipped.
    static PermissionRequest fromReplyRow(const nlohmann::json& row);

    // The archived form, under the reply's own keys, and back (a missing key gives 0 or "").
    nlohmann::json encode() const;
    static PermissionRequest decode(const nlohmann::json& archived);
};
