/*
 * push files each message into its conversation's deque. A picture message whose path
 * PeerMediaDownload accepts also goes into waitingForSlot_. startDownloads turns waiting entries
 * into downloads as slots allow, or marks them ready once their deadline has passed. downloadEnded
 * frees the slot, keeps the bytes, refills the slots and hands the line over. handOver releases
 * only the ready heads of one line. downloads_ and downloadsOfLine_ count the open downloads and
 * must rise and fall together.
 */
#include "Classes/Message/IncomingMessageQueue.h"

#include <algorithm>
#include <vector>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CustomImageMessage.h"

std::shared_ptr<IncomingMessageQueue> IncomingMessageQueue::shared() {
    // DataManager owns the one instance.
    return DataManager::sharedManager().incomingMessages;
}

std::string IncomingMessageQueue::lineOf(const im::Message& message) {
    return message.conversationType == im::ConversationType::Private ? message.senderUserId : message.targetId;
}

std::string IncomingMessageQueue::picturePathOf(const im::Message& message) {
    auto image = std::dynamic_pointer_cast<CustomImageMessage>(message.content);
    // Only image messages of private or group conversations get a path; every other message gets
    // an empty one.
    const bool storesPicture = image && (message.conversationType == im::ConversationType::Private ||
                                         message.conversationType == im::ConversationType::Group);
    return storesPicture ? image->imageUriSmall : std::string();
}

void IncomingMessageQueue::push(const im::Message& message, Handler handler) {
    auto waiting = std::make_shared<Waiting>();
    // The global arrival number is used only by handOverAll to restore order across lines.
    waiting->arrival = arrivals_++;
    waiting->line = lineOf(message);
    waiting->message = message;
    waiting->handler = std::move(handler);
    // The entry is filed in its line before the download and the hand-over below, which both look
    // it up there.
    lines_[waiting->line].push_back(waiting);

    std::string path = picturePathOf(message);
    if (PeerMediaDownload::accepts(path)) {
        waiting->picturePath = std::move(path);
        waiting->pictureDeadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pictureTimeoutSeconds));
        waitingForSlot_.push_back(waiting);
        startDownloads();
    } else {
        // A message without a picture is ready at once, yet handOver still holds it behind an
        // unfinished head of its own line.
        waiting->ready = true;
    }
    handOver(waiting->line);
}

void IncomingMessageQueue::startDownloads() {
    const auto now = Clock::now();
    std::vector<std::shared_ptr<Waiting>> givenUp;
    for (auto it = waitingForSlot_.begin(); it != waitingForSlot_.end();) {
        const auto waiting = *it;
        // An entry past its deadline is given up without a request, even when a slot is free.
        if (now >= waiting->pictureDeadline) {
            givenUp.push_back(waiting);
        } else if (downloads_ < kDownloads && downloadsOf(waiting->line) < kDownloadsPerConversation) {
            // The request gets only the seconds left, so it ends by the same deadline counted from
            // arrival.
            if (!startDownload(waiting, std::chrono::duration<double>(waiting->pictureDeadline - now).count()))
                givenUp.push_back(waiting);
        } else {
            ++it;
            continue;
        }
        // An entry leaves the list both when its download starts and when it is given up.
        it = waitingForSlot_.erase(it);
    }
    // Handed over once the list is settled: a handler may push.
    for (const auto& waiting : givenUp) {
        waiting->ready = true;
        handOver(waiting->line);
    }
}

int IncomingMessageQueue::downloadsOf(const std::string& line) const {
    auto found = downloadsOfLine_.find(line);
    return found == downloadsOfLine_.end() ? 0 : found->second;
}

bool IncomingMessageQueue::startDownload(const std::shared_ptr<Waiting>& waiting, double secondsLeft) {
    auto download = PeerMediaDownload::picture(
        waiting->picturePath, secondsLeft,
        [self = shared_from_this(), waiting](std::string bytes) { self->downloadEnded(waiting, std::move(bytes)); });
    // Refused only when the image host changed since the message arrived.
    if (!download) return false;
    waiting->download = *download;
    // The counters rise only for a download actually started, matching the decrements in
    // downloadEnded.
    ++downloads_;
    ++downloadsOfLine_[waiting->line];
    return true;
}

void IncomingMessageQueue::downloadEnded(const std::shared_ptr<Waiting>& waiting, std::string bytes) {
    --downloads_;
    // A line's count is erased at zero, so the map holds only lines with open downloads.
    if (--downloadsOfLine_[waiting->line] == 0) downloadsOfLine_.erase(waiting->line);
    // The finished request's handle is cleared, so handOverAll has nothing to cancel for this
    // entry.
    waiting->download = {};
    waiting->imageBytes = std::move(bytes);
    waiting->ready = true;
    // The freed slot goes to the next waiting picture before this line's messages are handed over.
    startDownloads();
    handOver(waiting->line);
}

void IncomingMessageQueue::handOver(const std::string& line) {
    // The line is looked up again after each handler: a handler may push, and a nested hand-over
    // may empty and drop the line.
    for (auto found = lines_.find(line); found != lines_.end() && found->second.front()->ready;
         found = lines_.find(line)) {
        auto next = found->second.front();
        found->second.pop_front();
        // The entry is popped, and an empty line dropped, before its handler runs, so a push from
        // the handler sees the queue as it now is.
        if (found->second.empty()) lines_.erase(found);
        next->handler(next->message, next->imageBytes);
    }
}

void IncomingMessageQueue::handOverAll() {
    std::vector<std::shared_ptr<Waiting>> all;
    // Every line is gathered and all state is cleared before any handler runs, so pushes made by
    // handlers start a fresh queue.
    for (auto& [line, waiting] : lines_) all.insert(all.end(), waiting.begin(), waiting.end());
    lines_.clear();
    waitingForSlot_.clear();
    for (const auto& waiting : all) {
        waiting->download.cancel();
        waiting->ready = true;
    }
    downloadsOfLine_.clear();
    downloads_ = 0;
    // Sorting by arrival merges the lines back into one order: line A with arrivals 0 and 2 and
    // line B with 1 are handed over as 0, 1, 2.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->arrival < b->arrival; });
    for (const auto& waiting : all) waiting->handler(waiting->message, waiting->imageBytes);
}
