#pragma once
// Received messages, each handed to its handler with the bytes of its small picture. An image
// message of a private or group conversation asks for its picture as soon as it arrives
// (without blocking the main loop). Messages keep their arrival order within their
// conversation: a picture on its way holds back only the later messages of its own
// conversation. Messages of other conversations are handed over at once. Both receivers store
// through the app's one queue, shared(): a text that the home tab receives after the chat
// screen was left waits for the picture the chat received before it. A message's handler is
// held until it has run, so a receiver that gives itself in the handler stores what arrived
// even when the screen that owned it is gone meanwhile. Main loop only.
//
// Pictures share a few download slots, taken in arrival order: at most
// kDownloadsPerConversation of one conversation at once and kDownloads in all, so a burst of
// pictures from a host that takes connections and never answers opens only those few and
// leaves the rest of the app its connections. A picture's time-out counts from its arrival:
// one that waits for a slot gets only what is left of its time, and one whose time is up
// before it gets a slot is given up without a request. So however many pictures of a
// conversation are stuck, its later messages wait about one time-out in all. A picture given
// up is handed over without bytes, as one that failed.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "Classes/Message/PeerMediaDownload.h"
#include "Platform/Messaging/Message.h"
#include "Platform/Net/RequestHandle.h"

class IncomingMessageQueue : public std::enable_shared_from_this<IncomingMessageQueue> {
public:
    // `imageBytes` is empty for other kinds and when the picture could not be fetched.
    using Handler = std::function<void(const im::Message& message, const std::string& imageBytes)>;

    static constexpr int kDownloadsPerConversation = 4;
    static constexpr int kDownloads = 32;

    static std::shared_ptr<IncomingMessageQueue> create() { return std::make_shared<IncomingMessageQueue>(); }
    // The app's queue (DataManager's).
    static std::shared_ptr<IncomingMessageQueue> shared();

    void push(const im::Message& message, Handler handler);

    // Hands over at once every message still waiting, in arrival order, those waiting for
    // their pictures without them (as a time-out would); their downloads are cancelled. For
    // the app's end, when no picture can come any more.
    void handOverAll();

    // How long a picture may take, from its message's arrival, before the message is handed
    // over without it.
    double pictureTimeoutSeconds = PeerMediaDownload::kTimeoutSeconds;

private:
    // The download time-out runs on the transfer thread's clock, real time; the picture's time
    // is counted on the same clock (not the main loop's, which tests move by hand).
    using Clock = std::chrono::steady_clock;

    struct Waiting {
        uint64_t arrival = 0;  // order of arrival over all conversations
        std::string line;
        im::Message message;
        Handler handler;
        bool ready = false;  // false while its picture is due
        std::string imageBytes;
        std::string picturePath;
        Clock::time_point pictureDeadline;
        net::RequestHandle download;  // while its picture is on its way
    };
    // The conversation a message is filed under: a private one by its sender, others by target.
    static std::string lineOf(const im::Message& message);
    // The path of the small picture the message's row stores, or empty.
    static std::string picturePathOf(const im::Message& message);

    // Gives up the pictures whose time is up before a slot and starts those that fit in the
    // free slots, in arrival order.
    void startDownloads();
    // False when the path is refused.
    bool startDownload(const std::shared_ptr<Waiting>& waiting, double secondsLeft);
    int downloadsOf(const std::string& line) const;
    void downloadEnded(const std::shared_ptr<Waiting>& waiting, std::string bytes);
    // Hands over the messages at the head of a conversation's line whose pictures are in.
    void handOver(const std::string& line);

    std::map<std::string, std::deque<std::shared_ptr<Waiting>>> lines_;
    std::list<std::shared_ptr<Waiting>> waitingForSlot_;  // in arrival order
    std::map<std::string, int> downloadsOfLine_;
    int downloads_ = 0;
    uint64_t arrivals_ = 0;
};
