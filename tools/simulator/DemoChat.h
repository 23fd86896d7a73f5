#pragma once
// The simulator's "demo chat message" key: publishes a text message from a colleague of the
// demo (芳芳老师, account 1002) to the signed-in user through the local broker, as the
// messaging service's server would. tools/run writes the broker's server login into a file
// readable by the owner only and names it in $TOVIRA_SIMULATOR_BROKER_LOGIN ("user:password").

#include <memory>
#include <string>

namespace im {
class MqttConnection;
}

class DemoChat {
public:
    static constexpr const char* kLoginVariable = "TOVIRA_SIMULATOR_BROKER_LOGIN";

    // Nothing when the variable is not set or its file cannot be read.
    static std::unique_ptr<DemoChat> fromEnvironment();
    DemoChat(const std::string& user, const std::string& password);
    ~DemoChat();

    // Sends the next demo message; answers a line for the simulator's panel.
    std::string deliver();

private:
    std::unique_ptr<im::MqttConnection> connection_;
    int sent_ = 0;
};
