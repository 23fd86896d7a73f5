// Delivery through a real broker: 1,000 private messages published by the server side reach
// a connected client. Reports messages per second and the median delay from publish to the
// receive observer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Messaging/Client.h"
#include "Tests/Support/Broker/TestBroker.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMessages = 1000;

class NumberedContent : public im::MessageContent {
public:
    static std::string getObjectName() { return "VK:TxtMsg"; }
    std::string objectName() const override { return getObjectName(); }
    std::string encode() const override { return nlohmann::json{{"n", number}}.dump(); }
    void decode(const std::string& data) override {
        auto object = nlohmann::json::parse(data, nullptr, false);
        if (object.is_object()) number = object.value("n", -1);
    }
    int number = -1;
};

class ArrivalRecorder : public im::ReceiveMessageObserver {
public:
    void expect(int count) {
        std::lock_guard lock(mutex_);
        arrivals_.assign(count, Clock::time_point{});
        received_ = 0;
    }
    void onReceived(const im::Message& message, int, const std::shared_ptr<void>&) override {
        auto now = Clock::now();
        auto content = std::dynamic_pointer_cast<NumberedContent>(message.content);
        std::lock_guard lock(mutex_);
        if (content && content->number >= 0 && content->number < static_cast<int>(arrivals_.size()))
            arrivals_[content->number] = now;
        if (++received_ >= static_cast<int>(arrivals_.size())) done_.notify_all();
    }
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

void BM_DeliverThousandMessages(benchmark::State& state) {
    TestBroker broker;
    std::string token = broker.registerUser("bench");
    im::Client client;
    client.init(broker.appKey(), broker.host(), broker.port());
    client.registerMessageType<NumberedContent>();
    auto recorder = std::make_shared<ArrivalRecorder>();
    client.setReceiveMessageObserver(recorder);
    bool connected = false;
    client.connect(token, [&](const std::string&) { connected = true; }, nullptr, nullptr);
    if (!fnd::RunLoop::main().runUntil([&] { return connected; }) ) {
        state.SkipWithError("the client did not connect");
        return;
    }

    std::vector<double> delaysMs;
    for (auto _ : state) {
        recorder->expect(kMessages);
        std::vector<Clock::time_point> sent(kMessages);
        for (int i = 0; i < kMessages; ++i) {
            sent[i] = Clock::now();
            broker.sendPrivate("peer", "bench", "VK:TxtMsg", nlohmann::json{{"n", i}}.dump());
        }
        if (!recorder->waitAll(std::chrono::seconds(30))) {
            state.SkipWithError("messages were lost");
            return;
        }
        auto arrived = recorder->arrivals();
        for (int i = 0; i < kMessages; ++i)
            delaysMs.push_back(std::chrono::duration<double, std::milli>(arrived[i] - sent[i]).count());
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    std::nth_element(delaysMs.begin(), delaysMs.begin() + delaysMs.size() / 2, delaysMs.end());
    state.counters["messages_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kMessages), benchmark::Counter::kIsRate);
    state.counters["median_delay_ms"] = delaysMs[delaysMs.size() / 2];
}
BENCHMARK(BM_DeliverThousandMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
