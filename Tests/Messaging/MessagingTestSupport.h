/*
 * TextContent round-trips one "content" string through a flat JSON object. RecordingReceiver
 * collects each delivered message with the id of the thread that delivered it, guarded by a mutex,
 * and wakes a test thread blocked in waitFor through a condition variable. RecordingStatusObserver
 * only appends statuses, and it checks that each one arrives on the main run loop's thread.
 * connectAndWait starts a connect and then spins the main loop until one of its three callbacks
 * has marked the shared answer.
 */
#pragma once
// Small helpers shared by the messaging tests: a text kind and recording observers.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Messaging/Client.h"

// A text kind as the app registers them: object name plus flat JSON of text fields.
class TextContent : public im::MessageContent {
public:
    static std::string getObjectName() { return "VK:TxtMsg"; }
    std::string objectName() const override { return getObjectName(); }
    std::string encode() const override { return nlohmann::json{{"content", content}}.dump(); }
    void decode(const std::string& data) override {
        // Parsing with exceptions turned off gives a discarded value for malformed text, so
        // anything that is not an object is kept raw in rawJSONData and content keeps its earlier
        // value; a missing key gives an empty content.
        auto object = nlohmann::json::parse(data, nullptr, false);
        if (!object.is_object()) {
            rawJSONData = data;
            return;
        }
        content = object.value("content", "");
    }
    std::string content;
};

struct Received {
    im::Message message;
    std::thread::id thread;
};

class RecordingReceiver : public im::ReceiveMessageObserver {
public:
    void onReceived(const im::Message& message, int, const std::shared_ptr<void>& object) override {
        std::lock_guard lock(mutex_);
        // The thread id lets tests check which thread delivered the message. The int argument is
        // ignored. The notify runs while the lock is held, after the push, so a waiter that wakes
        // sees the new size.
        received_.push_back({message, std::this_thread::get_id()});
        lastObject_ = object;
        changed_.notify_all();
    }
    // Waits (real time) until `count` messages arrived; answers them.
    std::vector<Received> waitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        // The predicate form of wait_for also returns when the limit runs out, so the copy may
        // hold fewer than `count` entries; it may also hold more, because it holds everything
        // received so far.
        changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
        return received_;
    }
    std::shared_ptr<void> lastObject() {
        std::lock_guard lock(mutex_);
        return lastObject_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Received> received_;
    std::shared_ptr<void> lastObject_;
};

class RecordingStatusObserver : public im::ConnectionStatusObserver {
public:
    void onConnectionStatusChanged(im::ConnectionStatus status) override {
        EXPECT_TRUE(fnd::RunLoop::main().isLoopThread());
        // statuses has no lock; the check above expects every append to come from the main loop
        // thread.
        statuses.push_back(status);
    }
    bool saw(im::ConnectionStatus status) const {
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }
    std::vector<im::ConnectionStatus> statuses;
};

// The answer of one connect() call.
struct ConnectAnswer {
    bool answered = false;
    std::string userId;
    std::optional<im::ConnectErrorCode> error;
    bool tokenIncorrect = false;
};

inline ConnectAnswer connectAndWait(im::Client& client, const std::string& token) {
    // The callbacks hold their own share of the answer, so one that runs after this function has
    // returned still writes to live memory.
    auto answer = std::make_shared<ConnectAnswer>();
    client.connect(
        token,
        [answer](const std::string& userId) {
            answer->answered = true;
            answer->userId = userId;
        },
        [answer](im::ConnectErrorCode code) {
            answer->answered = true;
            answer->error = code;
        },
        [answer] {
            answer->answered = true;
            answer->tokenIncorrect = true;
        });
    // This blocks the caller until a callback has run, so the client must deliver its callbacks
    // through the main loop. The caller gets a copy of the answer.
    fnd::RunLoop::main().runUntil([&] { return answer->answered; });
    return *answer;
}
