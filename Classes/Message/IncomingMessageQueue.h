#pragma once
// Received messages in arrival order, each handed to its handler with the bytes of its small
// picture: an image message of a private or group conversation first fetches its picture
// (without blocking the main loop) and the messages behind it wait. Both receivers store
// through the app's one queue, shared(): a text that the home tab receives after the chat
// screen was left waits for the picture the chat received before it. A message's handler is
// held until it has run, so a receiver that gives itself in the handler stores what arrived
// even when the screen that owned it is gone meanwhile. Main loop only.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Messaging/Message.h"

class IncomingMessageQueue : public std::enable_shared_from_this<IncomingMessageQueue> {
public:
    // `imageBytes` is empty for other kinds and when the picture could not be fetched.
    using Handler = std::function<void(const im::Message& message, const std::string& imageBytes)>;

    static std::shared_ptr<IncomingMessageQueue> create() { return std::make_shared<IncomingMessageQueue>(); }
    // The app's queue (DataManager's).
    static std::shared_ptr<IncomingMessageQueue> shared();

    void push(const im::Message& message, Handler handler);

private:
    struct Waiting {
        im::Message message;
        Handler handler;
    };
    void pump();

    std::deque<Waiting> waiting_;
    bool fetching_ = false;
};
