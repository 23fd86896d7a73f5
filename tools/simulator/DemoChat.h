#pragma once
// The simulator's "demo chat message" key: publishes a message from a colleague of the demo
// (芳芳老师, account 1002) to the signed-in user through the local broker, as the messaging
// service's server would. The messages go round: texts, a picture (the demo's album photo on
// the image host) and a voice message of three seconds. tools/run writes the broker's server login into a file
// readable by the owner only and names it in $TOVIRA_SIMULATOR_BROKER_LOGIN ("user:password").

#include <memory>
#include <string>
#include <utility>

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

    // The kind ("VK:TxtMsg", "VK:ImgMsg", "VK:VcMsg") and JSON content of the n-th message.
    static std::pair<std::string, std::string> message(int n);

private:
    std::unique_ptr<im::MqttConnection> connection_;
    int sent_ = 0;
};
