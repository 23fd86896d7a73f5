/*
 * Resolves each configuration value in three tiers: a process-wide override map with its own
 * mutex, then a non-empty environment variable, then a built-in default. The named accessors build
 * on value(). Host accessors strip trailing slashes before a fixed path is appended. The broker
 * port and TLS flag are parsed from text.
 */
#include "Platform/Foundation/Settings.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "Platform/Foundation/Text.h"

namespace fnd {
namespace {

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<Settings::Key, std::string>& overrides() {
    static std::map<Settings::Key, std::string> values;
    return values;
}

std::string withoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace

const char* Settings::environmentName(Key key) {
    switch (key) {
    case Key::ApiHost: return "TOVIRA_API_HOST";
    case Key::ImageHost: return "TOVIRA_IMAGE_HOST";
    case Key::PointsPageHost: return "TOVIRA_POINTS_HOST";
    case Key::ImAppKey: return "TOVIRA_IM_APP_KEY";
    case Key::BrokerHost: return "TOVIRA_BROKER_HOST";
    case Key::BrokerPort: return "TOVIRA_BROKER_PORT";
    case Key::BrokerTLS: return "TOVIRA_BROKER_TLS";
    case Key::BrokerCAFile: return "TOVIRA_BROKER_CA_FILE";
    }
    // Reached only for a Key value outside the listed enumerators.
    return "";
}

std::string Settings::defaultValue(Key key) {
    switch (key) {
    case Key::ApiHost: return "https://api.tovira.cn";
    // Read from apiHost() at call time, so overriding the API host also moves the image host
    // unless the image host has its own value.
    case Key::ImageHost: return apiHost();  // the API host's root address
    case Key::PointsPageHost: return "https://web.tovira.cn";
    case Key::ImAppKey: return "kd7vhwemznlco";
    case Key::BrokerHost: return "im.tovira.cn";
    case Key::BrokerPort: return "8883";
    case Key::BrokerTLS: return "1";
    case Key::BrokerCAFile: return "";
    }
    return "";
}

std::string Settings::value(Key key) {
    {
        std::lock_guard lock(overrideMutex());
        auto it = overrides().find(key);
        // The lock is released before the environment and defaults are read.
        // defaultValue(ImageHost) calls back into value(), which would otherwise lock the
        // non-recursive mutex twice.
        if (it != overrides().end()) return it->second;
    }
    // A variable set to the empty string counts as unset and falls through to the default.
    if (const char* env = std::getenv(environmentName(key)); env && *env) return env;
    return defaultValue(key);
}

void Settings::setOverride(Key key, std::optional<std::string> value) {
    std::lock_guard lock(overrideMutex());
    // nullopt removes the override, so value() falls back to the environment or the default again.
    if (value) overrides()[key] = std::move(*value);
    else overrides().erase(key);
}

void Settings::clearOverrides() {
    std::lock_guard lock(overrideMutex());
    overrides().clear();
}

std::string Settings::apiHost() { return withoutTrailingSlash(value(Key::ApiHost)); }
std::string Settings::apiBaseURL() { return apiHost() + kApiBasePath; }
std::string Settings::imageHost() { return withoutTrailingSlash(value(Key::ImageHost)); }
std::string Settings::recipeServiceURL() { return apiHost() + kRecipeServicePath; }
std::string Settings::pointsPageURL() { return withoutTrailingSlash(value(Key::PointsPageHost)) + kPointsPagePath; }
std::string Settings::imAppKey() { return value(Key::ImAppKey); }
std::string Settings::brokerHost() { return value(Key::BrokerHost); }

int Settings::brokerPort() {
    int64_t port = text::integerValue(value(Key::BrokerPort));
    // Values outside 1..65535 fall back to the default port, and so does text with no number,
    // which reads as 0. Example: "70000" or "abc" gives the default, while "443x" gives 443
    // because reading stops at the first non-digit.
    return (port > 0 && port < 65536) ? static_cast<int>(port) : static_cast<int>(text::integerValue(defaultValue(Key::BrokerPort)));
}

// Reads as true when the text starts with 1-9, t or y, after blanks, a sign and zeros; "0" or
// empty reads as false.
bool Settings::brokerUsesTLS() { return text::boolValue(value(Key::BrokerTLS)); }
std::string Settings::brokerCAFile() { return value(Key::BrokerCAFile); }

}  // namespace fnd
