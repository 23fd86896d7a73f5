#pragma once
// The demo's folder of replies (Resources/Demo/replies), read into the stand-in API server.
//
// Every "<name>.json" below the folder is the standing reply of one endpoint: its path
// relative to the folder without ".json" ("queryAtteList", "MobileCode/getMobileCheckCode").
// Files in the sub-folder "recipe" answer the actions of the recipe service ("recipe/getRecipe"
// answers the action "getRecipe").
//
// A reply can depend on the request: "<name>@<field>=<value>.json" answers the endpoint when
// the request's field (form or query) has that value, "<name>@<f1>=<v1>@<f2>=<v2>.json" when
// both do; "<name>.json" answers every other request ("queryMessageList@type=2.json",
// "teacherLogin@userName=wangjun66.json"). The first matching file in name order wins.
//
// Placeholders in a reply:
//   "{{day}}", "{{day-3}}", "{{monday+2}}": today, three days earlier, the Wednesday of this
//       week, as "yyyy-MM-dd", for the day the server starts;
//   "{{host}}": the server's root address ("http://127.0.0.1:<port>/"), for complete addresses;
//   "{{form:extra}}": the request's field "extra" (form or query), JSON-escaped; "" when absent.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Tests/Support/Server/ApiServer.h"

namespace support {

class DemoReplies {
public:
    // File name without ".json" ("queryAtteList", "queryMessageList@type=2") -> reply text with
    // its dates and host filled in ("{{form:...}}" stays).
    static std::map<std::string, std::string> read(const std::filesystem::path& folder,
                                                   std::chrono::sys_days today, const std::string& host);
    static std::string fill(const std::string& text, std::chrono::sys_days today, const std::string& host);
    static std::string fillRequestFields(const std::string& text, const RecordedRequest& request);
    // "name@a=1@b=2" -> "name" and its conditions {a: 1, b: 2}.
    static std::pair<std::string, std::map<std::string, std::string>> splitConditions(const std::string& key);
    // What an endpoint without a reply file answers.
    static nlohmann::json fallbackReply();
    // Loads the folder into the server, sets the fallback; answers how many replies were loaded.
    // With `keepWrites` the server keeps what the app sends during its run and answers later
    // reads with it (DemoState); without, every reply is the files' own.
    static int install(ApiServer& server, const std::filesystem::path& folder, std::chrono::sys_days today,
                       bool keepWrites = false);
    // The local day of the machine.
    static std::chrono::sys_days localToday();
};

}  // namespace support
