/*
 * Checks the notification center, which calls observers on the posting thread, selected by name
 * and optionally by sender. An observer token keeps its subscription alive: destroying, resetting
 * or moving the token ends or transfers it. Delivery checks each observer again as it goes, so
 * observers removed during delivery, including the running one, are skipped. A token may outlive
 * its center.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Platform/Foundation/NotificationCenter.h"

using fnd::Notification;
using fnd::NotificationCenter;
using fnd::ObserverToken;

TEST(NotificationCenter, DeliversByNameAndSenderWithUserInfo) {
    NotificationCenter center;
    int sender = 0, otherSender = 0;
    std::vector<std::string> got;
    // An observer added without a sender receives posts from every sender.
    auto any = center.addObserver("vibration", [&](const Notification& n) {
        got.push_back("any:" + n.userInfo.value("vibration", nlohmann::json()).dump());
    });
    // This observer matches only posts whose sender pointer is &sender. The post from &otherSender
    // does not reach it.
    auto fromSender = center.addObserver("vibration", &sender, [&](const Notification&) { got.push_back("sender"); });
    auto other = center.addObserver("newMessageNotification", [&](const Notification&) { got.push_back("other"); });

    center.post("vibration", &otherSender, {{"vibration", 1}});
    center.post("vibration", &sender, {{"vibration", 2}});
    // Observers are called in the order they were added, so "any:2" comes before "sender".
    EXPECT_EQ(got, (std::vector<std::string>{"any:1", "any:2", "sender"}));
}

TEST(NotificationCenter, DestroyedTokenUnsubscribes) {
    NotificationCenter center;
    int calls = 0;
    {
        auto token = center.addObserver("msgInfoVCDealloc", [&](const Notification&) { ++calls; });
        center.post("msgInfoVCDealloc");
        EXPECT_EQ(center.observerCount(), 1u);
    }
    center.post("msgInfoVCDealloc");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0u);

    // Moving a token moves the subscription; reset() ends it.
    ObserverToken kept;
    // The token assigned here is a temporary moved into kept, and the move must carry the
    // subscription.
    kept = center.addObserver("msgInfoVCDealloc", [&](const Notification&) { ++calls; });
    ObserverToken moved = std::move(kept);
    center.post("msgInfoVCDealloc");
    EXPECT_EQ(calls, 2);
    moved.reset();
    center.post("msgInfoVCDealloc");
    EXPECT_EQ(calls, 2);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalled) {
    NotificationCenter center;
    ObserverToken second;
    bool secondCalled = false;
    // The first observer resets the token of the second during the same post, so the second must
    // not be called even though it was subscribed when the post began.
    auto first = center.addObserver("hidenView", [&](const Notification&) { second.reset(); });
    second = center.addObserver("hidenView", [&](const Notification&) { secondCalled = true; });
    center.post("hidenView");
    EXPECT_FALSE(secondCalled);
}

TEST(NotificationCenter, ObserverMayRemoveItselfAndPostAgain) {
    NotificationCenter center;
    ObserverToken self;
    int calls = 0;
    self = center.addObserver("sendMsgAgain", [&](const Notification&) {
        ++calls;
        self.reset();
        // The observer has already removed itself, so this nested post finds no observer and
        // returns, and calls stays 1.
        center.post("sendMsgAgain");  // no longer observed: no recursion
    });
    center.post("sendMsgAgain");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, DeliversOnThePostingThread) {
    NotificationCenter center;
    std::thread::id deliveredOn;
    auto token = center.addObserver("newMessageNotification",
                                    [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
    std::thread poster([&] { center.post("newMessageNotification"); });
    // The id is read before join, because a joined thread no longer has an id.
    auto posterId = poster.get_id();
    poster.join();
    EXPECT_EQ(deliveredOn, posterId);
}

TEST(NotificationCenter, TokenOutlivingItsCenterIsHarmless) {
    ObserverToken token;
    {
        NotificationCenter center;
        token = center.addObserver("x", [](const Notification&) {});
    }
    // Resetting after the center is gone must not touch the center that was destroyed.
    token.reset();
    SUCCEED();
}
