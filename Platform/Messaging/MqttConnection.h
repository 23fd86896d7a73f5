#pragma once
// One MQTT v5 connection through libmosquitto, with a network thread of its own that
// reconnects by itself after a loss until stop(). Every handler runs on that network thread.
// What it takes is bounded: the broker is told the largest packet it may send (larger ones it
// drops), and a message over kMaxPayloadBytes that comes all the same is dropped here, with a
// line on stderr; the messages after it arrive as ever.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Messaging/TlsOptions.h"

struct mosquitto;
struct mosquitto_message;
typedef struct mqtt5__property mosquitto_property;

namespace im {

class MqttConnection {
public:
    // The largest message taken: far above any chat text or voice recording.
    static constexpr size_t kMaxPayloadBytes = 1u << 20;
    // The Maximum Packet Size of the connection: that message with room for its topic and
    // the packet's header.
    static constexpr uint32_t kMaxPacketBytes = kMaxPayloadBytes + (64u << 10);

    struct Handlers {
        std::function<void(int reasonCode)> connected;  // every CONNACK; 0 = accepted
        std::function<void(int rc)> disconnected;       // once per loss; 0 when asked for by stop()
        std::function<void(const std::string& topic, const std::string& payload)> message;
        std::function<void(int mid)> subscribed;
        std::function<void(int mid)> published;          // QoS 1 acknowledged
    };

    MqttConnection(const std::string& clientId, Handlers handlers);
    ~MqttConnection();
    MqttConnection(const MqttConnection&) = delete;
    MqttConnection& operator=(const MqttConnection&) = delete;

    // Starts the network thread and the first attempt. Answers 0 when the attempt is under
    // way, otherwise the libmosquitto error (the thread keeps retrying all the same). TLS
    // settings that cannot be used (an unreadable certificate file) start nothing.
    int start(const std::string& host, int port, const std::string& username, const std::string& password,
              const TlsOptions& tls = {});

    // Answer the message id, or -1 when the request could not be queued.
    int publish(const std::string& topic, const std::string& payload, int qos, bool retain);
    int subscribe(const std::vector<std::string>& topics, int qos);
    int unsubscribe(const std::string& topic);

    // Closes the connection and ends reconnecting. Joins the network thread unless called on it
    // (the destructor joins then).
    void stop();

    bool isNetworkThread() const { return std::this_thread::get_id() == networkThread_.load(); }

private:
    static void onConnect(mosquitto*, void* self, int rc, int flags, const mosquitto_property*);
    static void onDisconnect(mosquitto*, void* self, int rc, const mosquitto_property*);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property*);
    static void onSubscribe(mosquitto*, void* self, int mid, int count, const int* granted, const mosquitto_property*);
    static void onPublish(mosquitto*, void* self, int mid, int reasonCode, const mosquitto_property*);
    void keepConnectProperties();
    void run();
    bool pauseBeforeReconnecting(int failures);  // false when stop() came first

    mosquitto* handle_ = nullptr;
    Handlers handlers_;
    std::thread thread_;
    std::atomic<std::thread::id> networkThread_{};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;         // mutex_
    bool lossReported_ = false;         // network thread: the current loss was handed to `disconnected`
    bool connectedSincePause_ = false;  // network thread
};

}  // namespace im
