#include "Platform/Messaging/MqttConnection.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <mutex>
#include <stdexcept>

namespace im {

namespace {

void initialiseLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

constexpr int kKeepAliveSeconds = 30;

}  // namespace

MqttConnection::MqttConnection(const std::string& clientId, Handlers handlers) : handlers_(std::move(handlers)) {
    initialiseLibraryOnce();
    handle_ = mosquitto_new(clientId.c_str(), true, this);
    if (!handle_) throw std::runtime_error("mosquitto_new failed");
    mosquitto_int_option(handle_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_int_option(handle_, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_reconnect_delay_set(handle_, 1, 10, true);
    mosquitto_connect_v5_callback_set(handle_, &MqttConnection::onConnect);
    mosquitto_disconnect_v5_callback_set(handle_, &MqttConnection::onDisconnect);
    mosquitto_message_v5_callback_set(handle_, &MqttConnection::onMessage);
    mosquitto_subscribe_v5_callback_set(handle_, &MqttConnection::onSubscribe);
    mosquitto_publish_v5_callback_set(handle_, &MqttConnection::onPublish);
}

MqttConnection::~MqttConnection() {
    stop();
    if (loopStarted_ && !joined_) mosquitto_loop_stop(handle_, false);
    mosquitto_destroy(handle_);
}

int MqttConnection::start(const std::string& host, int port, const std::string& username,
                          const std::string& password) {
    mosquitto_username_pw_set(handle_, username.c_str(), password.c_str());
    int rc = mosquitto_connect_bind_async(handle_, host.c_str(), port, kKeepAliveSeconds, nullptr);
    // The thread retries a failed first attempt after the reconnect delay.
    if (mosquitto_loop_start(handle_) == MOSQ_ERR_SUCCESS) loopStarted_ = true;
    return rc;
}

int MqttConnection::publish(const std::string& topic, const std::string& payload, int qos, bool retain) {
    int mid = 0;
    int rc = mosquitto_publish(handle_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(),
                               qos, retain);
    return rc == MOSQ_ERR_SUCCESS ? mid : -1;
}

int MqttConnection::subscribe(const std::vector<std::string>& topics, int qos) {
    std::vector<char*> filters;
    for (const auto& topic : topics) filters.push_back(const_cast<char*>(topic.c_str()));
    int mid = 0;
    int rc = mosquitto_subscribe_multiple(handle_, &mid, static_cast<int>(filters.size()), filters.data(), qos, 0,
                                          nullptr);
    return rc == MOSQ_ERR_SUCCESS ? mid : -1;
}

int MqttConnection::unsubscribe(const std::string& topic) {
    int mid = 0;
    return mosquitto_unsubscribe(handle_, &mid, topic.c_str()) == MOSQ_ERR_SUCCESS ? mid : -1;
}

void MqttConnection::stop() {
    mosquitto_disconnect(handle_);  // also tells the thread's loop to end rather than reconnect
    if (!isNetworkThread() && loopStarted_ && !joined_) {
        mosquitto_loop_stop(handle_, false);
        joined_ = true;
    }
}

void MqttConnection::noteNetworkThread() { networkThread_.store(std::this_thread::get_id()); }

void MqttConnection::onConnect(mosquitto*, void* self, int rc, int, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    connection->noteNetworkThread();
    if (connection->handlers_.connected) connection->handlers_.connected(rc);
}

void MqttConnection::onDisconnect(mosquitto*, void* self, int rc, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    connection->noteNetworkThread();
    if (connection->handlers_.disconnected) connection->handlers_.disconnected(rc);
}

void MqttConnection::onMessage(mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    connection->noteNetworkThread();
    if (!connection->handlers_.message) return;
    std::string payload;
    if (message->payload && message->payloadlen > 0)
        payload.assign(static_cast<const char*>(message->payload), static_cast<size_t>(message->payloadlen));
    connection->handlers_.message(message->topic, payload);
}

void MqttConnection::onSubscribe(mosquitto*, void* self, int mid, int, const int*, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    if (connection->handlers_.subscribed) connection->handlers_.subscribed(mid);
}

void MqttConnection::onPublish(mosquitto*, void* self, int mid, int, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    if (connection->handlers_.published) connection->handlers_.published(mid);
}

}  // namespace im
