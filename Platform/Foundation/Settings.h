#pragma once
// Every address and key the app fixes in code, in one place. Each has a default and can be
// overridden by an environment variable (README, "Settings") or, in tests, at run time.

#include <optional>
#include <string>

namespace fnd {

class Settings {
public:
    enum class Key {
        ApiHost,         // TOVIRA_API_HOST: scheme and host of the API server, no trailing slash
        ImageHost,       // TOVIRA_IMAGE_HOST: root address for relative image paths (default: the API host)
        PointsPageHost,  // TOVIRA_POINTS_HOST: web host of the reward-points page
        ImAppKey,        // TOVIRA_IM_APP_KEY: the messaging service's application key
        BrokerHost,      // TOVIRA_BROKER_HOST: messaging broker
        BrokerPort,      // TOVIRA_BROKER_PORT
        BrokerTLS,       // TOVIRA_BROKER_TLS: "1" to speak TLS to the broker, "0" for plain (loopback)
        BrokerCAFile,    // TOVIRA_BROKER_CA_FILE: certificates the broker's must chain to ("": the system's)
    };

    // The API base address: the API host followed by "/jx/api/"; endpoints follow it directly.
    static std::string apiBaseURL();
    static std::string apiHost();
    static constexpr const char* kApiBasePath = "/jx/api/";
    // The image host address, no trailing slash; relative paths are appended as they come.
    static std::string imageHost();
    // The recipe service on the API host; the action name ("getRecipe", ...) follows it.
    static std::string recipeServiceURL();
    static constexpr const char* kRecipeServicePath = "/video/pwlqa/index.php?m=Api&c=Recipe&a=";
    // The reward-points explanation page.
    static std::string pointsPageURL();
    static constexpr const char* kPointsPagePath = "/upload/beansNotice/appParent.html";
    static std::string imAppKey();
    static std::string brokerHost();
    static int brokerPort();
    static bool brokerUsesTLS();
    static std::string brokerCAFile();

    // The raw value: run-time override, else environment variable, else default.
    static std::string value(Key key);
    static const char* environmentName(Key key);
    static std::string defaultValue(Key key);

    // Tests: override one value (nullopt drops the override) or all of them.
    static void setOverride(Key key, std::optional<std::string> value);
    static void clearOverrides();
};

}  // namespace fnd
