#include "Platform/Messaging/MqttConnection.h"

#include <mqtt_protocol.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "Platform/Messaging/MosquittoLibrary.h"

namespace im {

namespace {

constexpr int kKeepAliveSeconds = 30;

}  // namespace

MqttConnection::MqttConnection(const std::string& clientId, Handlers handlers) : handlers_(std::move(handlers)) {
    handle_ = mosquittoLibrary().create(clientId.c_str(), true, this);
    if (!handle_) throw std::runtime_error("mosquitto_new failed");
    mosquittoLibrary().threaded_set(handle_, true);  // run() drives it; other threads publish and subscribe
    mosquittoLibrary().int_option(handle_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquittoLibrary().int_option(handle_, MOSQ_OPT_TCP_NODELAY, 1);
    mosquittoLibrary().connect_v5_callback_set(handle_, &MqttConnection::onConnect);
    mosquittoLibrary().disconnect_v5_callback_set(handle_, &MqttConnection::onDisconnect);
    mosquittoLibrary().message_v5_callback_set(handle_, &MqttConnection::onMessage);
    mosquittoLibrary().subscribe_v5_callback_set(handle_, &MqttConnection::onSubscribe);
    mosquittoLibrary().publish_v5_callback_set(handle_, &MqttConnection::onPublish);
}

MqttConnection::~MqttConnection() {
    stop();
    if (thread_.joinable()) thread_.join();
    mosquittoLibrary().destroy(handle_);
}

int MqttConnection::start(const std::string& host, int port, const std::string& username,
                          const std::string& password, const TlsOptions& tls) {
    if (tls.enabled) {
        int rc = tls.caFile.empty() ? mosquittoLibrary().int_option(handle_, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                                    : mosquittoLibrary().tls_set(handle_, tls.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        // The peer's certificate is verified (1: SSL_VERIFY_PEER), TLS 1.2 at least, and its
        // names must include the host.
        if (rc == MOSQ_ERR_SUCCESS) rc = mosquittoLibrary().tls_opts_set(handle_, 1, "tlsv1.2", nullptr);
        if (rc == MOSQ_ERR_SUCCESS) rc = mosquittoLibrary().tls_insecure_set(handle_, false);
        if (rc != MOSQ_ERR_SUCCESS) return rc;
    }
    mosquittoLibrary().username_pw_set(handle_, username.c_str(), password.c_str());
    keepConnectProperties();
    int rc = mosquittoLibrary().connect_bind_async(handle_, host.c_str(), port, kKeepAliveSeconds, nullptr);
    // The caller hears of a first attempt that failed at once; the thread retries it.
    lossReported_ = rc != MOSQ_ERR_SUCCESS;
    thread_ = std::thread([this] { run(); });
    return rc;
}

// This relies on libmosquitto 2: its connect_bind_v5 stores the CONNECT properties on the
// handle, and every later connect of it, the asynchronous ones included, sends them (version
// 1.6 only sent them with that call's own connect). Handed no host, the call only stores them
// (answering MOSQ_ERR_INVAL) and connects nothing, so the attempts stay asynchronous.
void MqttConnection::keepConnectProperties() {
    mosquitto_property* properties = nullptr;
    if (mosquittoLibrary().property_add_int32(&properties, MQTT_PROP_MAXIMUM_PACKET_SIZE, kMaxPacketBytes) ==
        MOSQ_ERR_SUCCESS)
        mosquittoLibrary().connect_bind_v5(handle_, nullptr, 0, 0, nullptr, properties);
    mosquittoLibrary().property_free_all(&properties);
}

void MqttConnection::run() {
    networkThread_.store(std::this_thread::get_id());
    int failures = 0;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        int rc = mosquittoLibrary().loop(handle_, 1000, 1);
        if (rc == MOSQ_ERR_SUCCESS) continue;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        if (connectedSincePause_) {  // a session was lost: the next attempt comes soon
            connectedSincePause_ = false;
            failures = 0;
        }
        // The library tells of a lost session itself, but not of an attempt that failed on
        // the way, a refused TLS handshake among them.
        if (!lossReported_) {
            lossReported_ = true;
            if (handlers_.disconnected) handlers_.disconnected(rc);
        }
        if (!pauseBeforeReconnecting(++failures)) break;
        mosquittoLibrary().reconnect_async(handle_);
    }
}

bool MqttConnection::pauseBeforeReconnecting(int failures) {
    // 1, 2, 4, 8, then 10 seconds between attempts.
    const auto pause = std::chrono::seconds(failures >= 4 ? 10 : 1 << (failures - 1));
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, pause, [this] { return stopping_; });
}

int MqttConnection::publish(const std::string& topic, const std::string& payload, int qos, bool retain) {
    int mid = 0;
    int rc = mosquittoLibrary().publish(handle_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(),
                               qos, retain);
    return rc == MOSQ_ERR_SUCCESS ? mid : -1;
}

int MqttConnection::subscribe(const std::vector<std::string>& topics, int qos) {
    std::vector<char*> filters;
    for (const auto& topic : topics) filters.push_back(const_cast<char*>(topic.c_str()));
    int mid = 0;
    int rc = mosquittoLibrary().subscribe_multiple(handle_, &mid, static_cast<int>(filters.size()), filters.data(), qos, 0,
                                          nullptr);
    return rc == MOSQ_ERR_SUCCESS ? mid : -1;
}

int MqttConnection::unsubscribe(const std::string& topic) {
    int mid = 0;
    return mosquittoLibrary().unsubscribe(handle_, &mid, topic.c_str()) == MOSQ_ERR_SUCCESS ? mid : -1;
}

void MqttConnection::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    mosquittoLibrary().disconnect(handle_);  // also wakes the thread from waiting on the network
    if (!isNetworkThread() && thread_.joinable()) thread_.join();
}

void MqttConnection::onConnect(mosquitto*, void* self, int rc, int, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    if (rc == 0) {
        connection->lossReported_ = false;
        connection->connectedSincePause_ = true;
    }
    if (connection->handlers_.connected) connection->handlers_.connected(rc);
}

void MqttConnection::onDisconnect(mosquitto*, void* self, int rc, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    if (connection->lossReported_) return;
    connection->lossReported_ = true;
    if (connection->handlers_.disconnected) connection->handlers_.disconnected(rc);
}

void MqttConnection::onMessage(mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property*) {
    auto* connection = static_cast<MqttConnection*>(self);
    if (!connection->handlers_.message) return;
    if (message->payloadlen > 0 && static_cast<size_t>(message->payloadlen) > kMaxPayloadBytes) {
        std::fprintf(stderr, "im: dropped a message of %d bytes on %s: larger than %zu bytes\n", message->payloadlen,
                     message->topic, kMaxPayloadBytes);
        return;
    }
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
