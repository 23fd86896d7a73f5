// Delivery through a real broker: 1,000 private messages published by the server side reach
// the app's messaging client and its receive observer (envelope and content decoded), beside
// a subscriber written by hand on libmosquitto that only counts them. Notes messages per
// second and the median delay from publish to the receive observer.

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Messaging/Topics.h"
#include "Tests/Support/Broker/TestBroker.h"
#include "tools/bench/Support/Comparison.h"

namespace {

using Clock = std::chrono::steady_clock;
// Messages per round. Message i carries the number i, which indexes both the send times and the
// arrival times.
constexpr int kMessages = 1000;

// The content type is registered under the same object name that the broker is asked to send. Its
// payload is just {"n": i}, which lets each arrival be matched to its own publish time.
class NumberedContent : public im::MessageContent {
public:
    static std::string getObjectName() { return "VK:TxtMsg"; }
    std::string objectName() const override { return getObjectName(); }
    std::string encode() const override { return nlohmann::json{{"n", number}}.dump(); }
    void decode(const std::string& data) override {
        // Parsing uses no exceptions. A payload that is not an object leaves number at -1.
        auto object = nlohmann::json::parse(data, nullptr, false);
        if (object.is_object()) number = object.value("n", -1);
    }
    int number = -1;
};

// Timestamps each arrival by its message number under a mutex. The benchmark thread waits on done_
// until the count that expect set has arrived.
class ArrivalRecorder : public im::ReceiveMessageObserver {
public:
    // Must be called before a round's first publish. It resets the slots and the count, and the
    // size given here is the total that waitAll waits for.
    void expect(int count) {
        std::lock_guard lock(mutex_);
        arrivals_.assign(count, Clock::time_point{});
        received_ = 0;
    }
    void onReceived(const im::Message& message, int, const std::shared_ptr<void>&) override {
        auto now = Clock::now();
        auto content = std::dynamic_pointer_cast<NumberedContent>(message.content);
        std::lock_guard lock(mutex_);
        // A number that is missing or out of range is still counted below but gets no timestamp.
        if (content && content->number >= 0 && content->number < static_cast<int>(arrivals_.size()))
            arrivals_[content->number] = now;
        // Notifies once the count reaches the expected total. Later arrivals notify again, which
        // does no harm.
        if (++received_ >= static_cast<int>(arrivals_.size())) done_.notify_all();
    }
    // Returns false if the total has not arrived within the limit.
    bool waitAll(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        return done_.wait_for(lock, limit, [&] { return received_ >= static_cast<int>(arrivals_.size()); });
    }
    std::vector<Clock::time_point> arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<Clock::time_point> arrivals_;
    int received_ = 0;
};

// The same deliveries to a subscriber written by hand on libmosquitto: it counts what
// arrives on the user's topic and reads nothing in it.
class HandWrittenSubscriber {
public:
    // Blocks until the broker acknowledges the subscription, or throws after 10 seconds, so that
    // no publish in the baseline can come before the subscription. Passing this as the user data
    // lets the callbacks reach the members.
    HandWrittenSubscriber(const TestBroker& broker, const std::string& userId, const std::string& token) {
        mosquitto_lib_init();
        handle_ = mosquitto_new(("by-hand-" + userId).c_str(), true, this);
        mosquitto_int_option(handle_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        mosquitto_int_option(handle_, MOSQ_OPT_TCP_NODELAY, 1);
        mosquitto_username_pw_set(handle_, userId.c_str(), token.c_str());
        topic_ = im::Topics::user(broker.appKey(), userId);
        // The subscription is made from the connect callback at QoS 1, and only when the
        // connection was accepted.
        mosquitto_connect_callback_set(handle_, [](mosquitto* m, void* self, int rc) {
            if (rc == 0) mosquitto_subscribe(m, nullptr, static_cast<HandWrittenSubscriber*>(self)->topic_.c_str(), 1);
        });
        mosquitto_subscribe_callback_set(handle_, [](mosquitto*, void* self, int, int, const int*) {
            auto* me = static_cast<HandWrittenSubscriber*>(self);
            std::lock_guard lock(me->mutex_);
            me->subscribed_ = true;
            me->changed_.notify_all();
        });
        // Counts every message and reads none of its payload.
        mosquitto_message_callback_set(handle_, [](mosquitto*, void* self, const mosquitto_message*) {
            auto* me = static_cast<HandWrittenSubscriber*>(self);
            std::lock_guard lock(me->mutex_);
            ++me->received_;
            me->changed_.notify_all();
        });
        // loop_start runs the network thread that calls the callbacks. That is why each callback
        // and each waiter takes mutex_.
        if (mosquitto_connect(handle_, broker.host().c_str(), broker.port(), 30) != MOSQ_ERR_SUCCESS ||
            mosquitto_loop_start(handle_) != MOSQ_ERR_SUCCESS)
            throw std::runtime_error("the hand-written subscriber did not connect");
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return subscribed_; }))
            throw std::runtime_error("the hand-written subscriber did not subscribe");
    }
    ~HandWrittenSubscriber() {
        // The disconnect comes first, so stopping the loop without force can let the network
        // thread end before the handle is destroyed.
        mosquitto_disconnect(handle_);
        mosquitto_loop_stop(handle_, false);
        mosquitto_destroy(handle_);
    }
    // Resets the count before a round, so that waitFor measures only that round's messages.
    void expect() {
        std::lock_guard lock(mutex_);
        received_ = 0;
    }
    bool waitFor(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return received_ >= count; });
    }

private:
    mosquitto* handle_ = nullptr;
    std::string topic_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool subscribed_ = false;
    int received_ = 0;
};

}  // namespace

int main() {
    TestBroker broker;
    const std::string token = broker.registerUser("bench");
    im::Client client;
    client.init(broker.appKey(), broker.host(), broker.port());
    client.registerMessageType<NumberedContent>();
    auto recorder = std::make_shared<ArrivalRecorder>();
    client.setReceiveMessageObserver(recorder);
    bool connected = false;
    client.connect(token, [&](const std::string&) { connected = true; }, nullptr, nullptr);
    if (!fnd::RunLoop::main().runUntil([&] { return connected; })) {
        std::fprintf(stderr, "the client did not connect\n");
        return 1;
    }
    // A second user has its own topic, so the baseline's messages never reach the client's
    // observer and the client's messages never reach this subscriber.
    HandWrittenSubscriber byHand(broker, "bench2", broker.registerUser("bench2"));

    // Collects delays from every project round that bench::run makes, so the median covers all of
    // them. For 9 rounds that is 9,000 delays.
    std::vector<double> delaysMs;
    bench::Comparison delivery;
    delivery.work = "1,000 private messages from the broker to the receive observer";
    delivery.baselineName = "libmosquitto subscriber by hand, payload unread";
    delivery.rounds = 9;
    delivery.roundSeconds = 0.5;
    delivery.project = [&] {
        // Reset before publishing, so that no arrival from this round is lost to the reset.
        recorder->expect(kMessages);
        std::vector<Clock::time_point> sent(kMessages);
        double seconds = bench::seconds([&] {
            for (int i = 0; i < kMessages; ++i) {
                sent[i] = Clock::now();
                broker.sendPrivate("peer", "bench", "VK:TxtMsg", nlohmann::json{{"n", i}}.dump());
            }
            // The wait is inside the timing, so a round lasts until its last message reaches the
            // observer.
            if (!recorder->waitAll(std::chrono::seconds(30))) throw std::runtime_error("messages were lost");
        });
        auto arrived = recorder->arrivals();
        // The delay for message i is its arrival time minus the time just before its publish.
        for (int i = 0; i < kMessages; ++i)
            delaysMs.push_back(std::chrono::duration<double, std::milli>(arrived[i] - sent[i]).count());
        return seconds;
    };
    delivery.baseline = [&] {
        byHand.expect();
        return bench::seconds([&] {
            for (int i = 0; i < kMessages; ++i)
                broker.sendPrivate("peer", "bench2", "VK:TxtMsg", nlohmann::json{{"n", i}}.dump());
            if (!byHand.waitFor(kMessages)) throw std::runtime_error("messages were lost");
        });
    };
    auto result = bench::run(delivery);
    if (result.project.median > 0 && !delaysMs.empty()) {
        // A partial sort places the middle element. With 9,000 delays it is element 4,500
        // (counting from 0), the upper of the two middle values.
        std::nth_element(delaysMs.begin(), delaysMs.begin() + delaysMs.size() / 2, delaysMs.end());
        char figure[128];
        std::snprintf(figure, sizeof figure, "%.0f messages per second, median delay from publish %.2f ms",
                      kMessages / result.project.median, delaysMs[delaysMs.size() / 2]);
        bench::note("messages delivered to the app's client", figure);
    }
    client.disconnect(false);
    return 0;
}
