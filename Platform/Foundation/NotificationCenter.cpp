/*
 * Keeps a list of observer entries behind a mutex in a shared State; posting copies the matching
 * entries under the lock and calls them after releasing it. Each token holds weak pointers to its
 * entry and to the State, so unsubscribing after either is gone does nothing.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <atomic>

namespace fnd {

struct NotificationCenter::Entry {
    std::string name;
    const void* object;
    Observer observer;
    // Atomic because post reads it outside the lock while a token on another thread may clear it.
    std::atomic<bool> active{true};
};

struct NotificationCenter::State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
};

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        reset();
        remove_ = std::move(other.remove_);
        other.remove_ = nullptr;
    }
    return *this;
}

ObserverToken::~ObserverToken() { reset(); }

void ObserverToken::reset() {
    // Moving the callback out first means it runs at most once, even if reset is reached again
    // while it runs.
    auto remove = std::move(remove_);
    remove_ = nullptr;
    if (remove) remove();
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = new NotificationCenter();  // lives for the process
    return *center;
}

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}

ObserverToken NotificationCenter::addObserver(const std::string& name, const void* object,
                                              Observer observer) {
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->object = object;
    entry->observer = std::move(observer);
    {
        std::lock_guard lock(state_->mutex);
        state_->entries.push_back(entry);
    }
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Entry> weakEntry = entry;
    return ObserverToken([weakState, weakEntry] {
        auto entry = weakEntry.lock();
        if (!entry) return;
        // Cleared before erasing, so a post that already copied this entry skips it.
        entry->active = false;
        auto state = weakState.lock();
        if (!state) return;
        std::lock_guard lock(state->mutex);
        std::erase(state->entries, entry);
    });
}

void NotificationCenter::post(const std::string& name, const void* object, nlohmann::json userInfo) {
    post(Notification{name, object, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Entry>> matching;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& entry : state_->entries) {
            if (!entry->name.empty() && entry->name != notification.name) continue;
            if (entry->object && entry->object != notification.object) continue;
            matching.push_back(entry);
        }
    }
    for (const auto& entry : matching) {
        if (entry->active && entry->observer) entry->observer(notification);
    }
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries.size();
}

}  // namespace fnd
