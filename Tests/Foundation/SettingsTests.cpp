/*
 * Checks how settings are resolved. A run-time override comes first, then the environment variable
 * named for each key, then the built-in default. URLs such as the API base, image host and recipe
 * service are derived from the API host, so changing the host moves them all. SetUp unsets every
 * variable and clears every override, and TearDown does the same, so no test sees values left by
 * another.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Foundation/Settings.h"

using fnd::Settings;
using Key = Settings::Key;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Key key : {Key::ApiHost, Key::ImageHost, Key::PointsPageHost, Key::ImAppKey, Key::BrokerHost,
                        Key::BrokerPort, Key::BrokerTLS, Key::BrokerCAFile}) {
            ::unsetenv(Settings::environmentName(key));
        }
        Settings::clearOverrides();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(SettingsTest, DefaultsBuildTheFixedAddresses) {
    EXPECT_EQ(Settings::imAppKey(), "kd7vhwemznlco");
    // The API base is built by joining the host and "/jx/api/", so it must change whenever the
    // host changes.
    EXPECT_EQ(Settings::apiBaseURL(), Settings::apiHost() + "/jx/api/");
    EXPECT_EQ(Settings::imageHost(), Settings::apiHost()) << "images come from the API host's root";
    EXPECT_EQ(Settings::recipeServiceURL() + "getRecipe",
              Settings::apiHost() + "/video/pwlqa/index.php?m=Api&c=Recipe&a=getRecipe");
    EXPECT_TRUE(Settings::pointsPageURL().ends_with("/upload/beansNotice/appParent.html"));
    // rfind with start position 0 checks for a prefix: the default host must use https.
    EXPECT_EQ(Settings::apiHost().rfind("https://", 0), 0u);
    EXPECT_TRUE(Settings::brokerUsesTLS());
    EXPECT_EQ(Settings::brokerCAFile(), "") << "the system's trusted certificates";
}

TEST_F(SettingsTest, EnvironmentThenRunTimeOverride) {
    ::setenv("TOVIRA_API_HOST", "http://127.0.0.1:8080/", 1);
    ::setenv("TOVIRA_BROKER_PORT", "1884", 1);
    ::setenv("TOVIRA_BROKER_TLS", "0", 1);
    EXPECT_EQ(Settings::apiBaseURL(), "http://127.0.0.1:8080/jx/api/");
    // The trailing slash in the variable is removed, so the image host ends at the port.
    EXPECT_EQ(Settings::imageHost(), "http://127.0.0.1:8080") << "follows the API host, no trailing slash";
    EXPECT_EQ(Settings::brokerPort(), 1884);
    EXPECT_FALSE(Settings::brokerUsesTLS());

    Settings::setOverride(Key::ImageHost, "http://127.0.0.1:9090");
    Settings::setOverride(Key::ImAppKey, "testkey");
    // An override takes precedence over the environment variable set above, even when it cannot be
    // parsed as a port.
    Settings::setOverride(Key::BrokerPort, "not a port");
    EXPECT_EQ(Settings::imageHost(), "http://127.0.0.1:9090");
    EXPECT_EQ(Settings::imAppKey(), "testkey");
    // A value that is not a port falls back to 8883 and not to the 1884 from the environment.
    EXPECT_EQ(Settings::brokerPort(), 8883) << "a bad port falls back to the default";

    // nullopt removes the override. With no environment variable set, the default applies again.
    Settings::setOverride(Key::ImAppKey, std::nullopt);
    EXPECT_EQ(Settings::imAppKey(), "kd7vhwemznlco");
}
