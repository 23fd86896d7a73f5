#pragma once
// Received messages, each handed to its handler with the bytes of its small picture. An image
// message of a private or group conversation starts the download of its picture as soon as it
// arrives (without blocking the main loop). Messages keep their arrival order within their
// conversation: a picture on its way holds back only the later messages of its own
// conversation, and since every picture is fetched from the moment it arrives, however many of
// them are stuck a later message waits at most one download time-out. Messages of other
// conversations are handed over at once. Both receivers store through the app's one queue,
// shared(): a text that the home tab receives after the chat screen was left waits for the
// picture the chat received before it. A message's handler is held until it has run, so a
// receiver that gives itself in the handler stores what arrived even when the screen that
// owned it is gone meanwhile. Main loop only.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Classes/Message/PeerMediaDownload.h"
#include "Platform/Messaging/Message.h"

class IncomingMessageQueue : public std::enable_shared_from_this<IncomingMessageQueue> {
public:
    // `imageBytes` is empty for other kinds and when the picture could not be fetched.
    using Handler = std::function<void(const im::Message& message, const std::string& imageBytes)>;

    static std::shared_ptr<IncomingMessageQueue> create() { return std::make_shared<IncomingMessageQueue>(); }
    // The app's queue (DataManager's).
    static std::shared_ptr<IncomingMessageQueue> shared();

    void push(const im::Message& message, Handler handler);

    // How long a picture's download may take before its message is stored without it.
    double pictureTimeoutSeconds = PeerMediaDownload::kTimeoutSeconds;

private:
    struct Waiting {
        im::Message message;
        Handler handler;
        bool ready = false;  // false while its picture is on its way
        std::string imageBytes;
    };
    // The conversation a message is filed under: a private one by its sender, others by target.
    static std::string lineOf(const im::Message& message);
    // Hands over the messages at the head of a conversation's line whose pictures are in.
    void handOver(const std::string& line);

    std::map<std::string, std::deque<std::shared_ptr<Waiting>>> lines_;
};
