#pragma once
// Named notifications between screens, as the phone's notification centre passes them.
// Observers are delivered on the posting thread; an observer lives as long as its token.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fnd {

struct Notification {
    std::string name;
    const void* object = nullptr;  // the sender, compared by address only
    nlohmann::json userInfo;       // null when the poster gave none
};

// Keeps an observer registered; destroying or reset()ting it unsubscribes. Move-only.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept : remove_(std::move(other.remove_)) { other.remove_ = nullptr; }
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void reset();
    bool isActive() const { return remove_ != nullptr; }

private:
    friend class NotificationCenter;
    explicit ObserverToken(std::function<void()> remove) : remove_(std::move(remove)) {}
    std::function<void()> remove_;
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    NotificationCenter();

    // An empty name observes every name; a null object observes every sender.
    [[nodiscard]] ObserverToken addObserver(const std::string& name, const void* object,
                                            Observer observer);
    [[nodiscard]] ObserverToken addObserver(const std::string& name, Observer observer) {
        return addObserver(name, nullptr, std::move(observer));
    }

    // Calls the matching observers on this thread, in registration order. An observer
    // removed during the delivery (by an earlier observer) is not called.
    void post(const std::string& name, const void* object = nullptr,
              nlohmann::json userInfo = nullptr);
    void post(const Notification& notification);

    size_t observerCount() const;

private:
    struct Entry;
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace fnd
