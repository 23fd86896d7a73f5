/*
 * Turns the reply folder into handlers on the ApiServer. read walks the folder, keys each .json
 * file with endpointOf and fills its host and date placeholders once with fill. install hands that
 * map to DemoReplyFiles, which splits keys with splitConditions, and registers one handler per
 * endpoint. On each request the handler asks DemoState when writes are kept; otherwise it asks the
 * files, whose chosen text gets its form placeholders through fillRequestFields, and falls back to
 * the fallback text.
 */
#include "Tests/Support/Server/DemoReplies.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Tests/Support/Server/DemoReplyFiles.h"
#include "Tests/Support/Server/DemoState.h"

namespace support {

namespace {

// Only this first folder part is stripped from an endpoint name.
const std::string kRecipeFolder = "recipe";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Drops .json and a leading recipe folder: "recipe/getRecipe.json" gives "getRecipe" and
// "queryMessageList@type=2.json" gives "queryMessageList@type=2"; a top-level "recipe.json" stays
// "recipe" because nothing follows its first part.
std::string endpointOf(const std::filesystem::path& relative) {
    std::filesystem::path name = relative;
    name.replace_extension();
    auto first = name.begin();
    if (first != name.end() && *first == kRecipeFolder && std::next(first) != name.end()) {
        return std::filesystem::path(name).lexically_relative(kRecipeFolder).generic_string();
    }
    return name.generic_string();
}

std::string formatDay(std::chrono::sys_days day) {
    std::chrono::year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

// Replaces each "{{name}}" for which `value` answers; leaves the others as they are.
std::string replacePlaceholders(const std::string& text,
                                const std::function<std::optional<std::string>(const std::string&)>& value) {
    std::string filled;
    size_t position = 0;
    // Walks the text once, searching from the last close: with "a{{x}}b" and x answering "1" the
    // result is "a1b". An opening "{{" with no closing "}}" ends the loop, and the rest is copied
    // as it is.
    while (true) {
        size_t open = text.find("{{", position);
        size_t close = open == std::string::npos ? open : text.find("}}", open + 2);
        if (close == std::string::npos) break;
        filled.append(text, position, open - position);
        if (auto replacement = value(text.substr(open + 2, close - open - 2))) {
            filled += *replacement;
        } else {
            // An unanswered name is copied with its braces, so a later pass such as
            // fillRequestFields can still fill it.
            filled.append(text, open, close + 2 - open);
        }
        position = close + 2;
    }
    filled.append(text, position, std::string::npos);
    return filled;
}

// "day", "day+3", "monday-1" -> the day it names; false when the text is no date placeholder.
bool parseDay(const std::string& body, std::chrono::sys_days today, std::chrono::sys_days& day) {
    std::string base = body;
    int offset = 0;
    if (auto sign = body.find_first_of("+-"); sign != std::string::npos) {
        base = body.substr(0, sign);
        std::string digits = body.substr(sign + 1);
        // A sign must be followed by one to four digits, which keeps stoi in range; "day+" or
        // "day+x" is no date and stays in the text.
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        offset = std::stoi(digits) * (body[sign] == '-' ? -1 : 1);
    }
    if (base == "day") {
        day = today + std::chrono::days(offset);
    } else if (base == "monday") {
        std::chrono::weekday weekday(today);
        // c_encoding counts Sunday as 0, so adding 6 mod 7 gives the days since Monday: Thursday 4
        // gives 3 and Sunday 0 gives 6. Weeks therefore run Monday to Sunday, and "monday+2" is
        // that week's Wednesday.
        int sinceMonday = static_cast<int>((weekday.c_encoding() + 6) % 7);
        day = today - std::chrono::days(sinceMonday) + std::chrono::days(offset);
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::map<std::string, std::string> DemoReplies::read(const std::filesystem::path& folder,
                                                     std::chrono::sys_days today, const std::string& host) {
    std::map<std::string, std::string> replies;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Other files are skipped; a conditional file keeps its "@field=value" suffix in the key
        // for splitConditions.
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string endpoint = endpointOf(entry.path().lexically_relative(folder));
        replies[endpoint] = fill(readFile(entry.path()), today, host);
    }
    return replies;
}

std::string DemoReplies::fill(const std::string& text, std::chrono::sys_days today, const std::string& host) {
    return replacePlaceholders(text, [&](const std::string& name) -> std::optional<std::string> {
        std::chrono::sys_days day;
        // Any other name that is no date, such as "form:...", is left for the request.
        if (name == "host") return host;
        if (parseDay(name, today, day)) return formatDay(day);
        return std::nullopt;
    });
}

std::string DemoReplies::fillRequestFields(const std::string& text, const RecordedRequest& request) {
    static const std::string prefix = "form:";
    return replacePlaceholders(text, [&](const std::string& name) -> std::optional<std::string> {
        if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
        // A missing field fills in as empty text.
        std::string value = requestField(request, name.substr(prefix.size())).value_or("");
        // Dumping the value as a JSON string escapes quotes, backslashes and control characters,
        // and the outer quotes are then cut so the text can sit inside a string of the reply;
        // invalid UTF-8 is replaced instead of throwing.
        std::string quoted = nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return quoted.substr(1, quoted.size() - 2);
    });
}

nlohmann::json DemoReplies::fallbackReply() {
    return {{"result", 1}, {"msg", "成功"}, {"returnResult", nlohmann::json::array()}};
}

// Splits at each '@' and each condition at its first '=', so a value may hold '=' and a repeated
// field keeps its last value: "queryMessageList@type=2" gives "queryMessageList" and {type: "2"}.
// A part without '=', as after a trailing '@', throws.
std::pair<std::string, std::map<std::string, std::string>> DemoReplies::splitConditions(const std::string& key) {
    std::map<std::string, std::string> conditions;
    size_t at = key.find('@');
    std::string endpoint = key.substr(0, at);
    while (at != std::string::npos) {
        size_t next = key.find('@', at + 1);
        std::string condition = key.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        size_t equals = condition.find('=');
        if (equals == std::string::npos) throw std::runtime_error("a reply condition needs field=value: " + key);
        conditions[condition.substr(0, equals)] = condition.substr(equals + 1);
        at = next;
    }
    return {endpoint, conditions};
}

int DemoReplies::install(ApiServer& server, const std::filesystem::path& folder, std::chrono::sys_days today,
                         bool keepWrites) {
    const auto replies = read(folder, today, server.rootUrl());
    auto files = std::make_shared<const DemoReplyFiles>(replies);
    std::shared_ptr<DemoState> state;
    if (keepWrites) {
        // server is captured by reference, so it must outlive the state; each published image
        // becomes a fixed reply on its path.
        state = DemoState::withEveryKind(files, server.rootUrl(), today, [&server](const std::string& path, const std::string& bytes) {
            server.reply(path, ScriptedReply::text(bytes, "image/png"));
        });
    }
    std::set<std::string> endpoints = files->endpoints();
    // Endpoints that only DemoState handles also get a handler, even with no reply file.
    if (state) endpoints.merge(state->endpoints());
    const std::string fallback = fallbackReply().dump();
    for (const auto& endpoint : endpoints) {
        server.replyBy(endpoint, [endpoint, files, state, fallback](const RecordedRequest& request) {
            // With a state, every answer comes from it; without one, the answer is the files'
            // choice, or the fallback text when no variant matches.
            return ScriptedReply::text(state ? state->answer(endpoint, request)
                                             : files->answer(endpoint, request).value_or(fallback),
                                       "application/json");
        });
    }
    // Endpoints in neither set get the same fallback from the server itself.
    server.setFallbackReply(ScriptedReply::json(fallbackReply()));
    // Counts file keys, so each conditional variant counts on its own.
    return static_cast<int>(replies.size());
}

std::chrono::sys_days DemoReplies::localToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections below.
    localtime_r(&now, &local);
    return std::chrono::sys_days(std::chrono::year(local.tm_year + 1900) /
                                 std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)) /
                                 std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

}  // namespace support
