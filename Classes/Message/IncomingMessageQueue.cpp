#include "Classes/Message/IncomingMessageQueue.h"

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CustomImageMessage.h"

std::shared_ptr<IncomingMessageQueue> IncomingMessageQueue::shared() {
    return DataManager::sharedManager().incomingMessages;
}

std::string IncomingMessageQueue::lineOf(const im::Message& message) {
    return message.conversationType == im::ConversationType::Private ? message.senderUserId : message.targetId;
}

void IncomingMessageQueue::push(const im::Message& message, Handler handler) {
    const std::string line = lineOf(message);
    auto waiting = std::make_shared<Waiting>(Waiting{message, std::move(handler)});
    lines_[line].push_back(waiting);

    auto image = std::dynamic_pointer_cast<CustomImageMessage>(message.content);
    const bool storesPicture = image && (message.conversationType == im::ConversationType::Private ||
                                         message.conversationType == im::ConversationType::Group);
    const bool fetching =
        storesPicture && PeerMediaDownload::picture(
                             image->imageUriSmall, pictureTimeoutSeconds,
                             [self = shared_from_this(), waiting, line](std::string bytes) {
                                 waiting->imageBytes = std::move(bytes);
                                 waiting->ready = true;
                                 self->handOver(line);
                             });
    if (!fetching) waiting->ready = true;
    handOver(line);
}

void IncomingMessageQueue::handOver(const std::string& line) {
    // The line is looked up again after each handler: a handler may push, and a nested hand-over
    // may empty and drop the line.
    for (auto found = lines_.find(line); found != lines_.end() && found->second.front()->ready;
         found = lines_.find(line)) {
        auto next = found->second.front();
        found->second.pop_front();
        if (found->second.empty()) lines_.erase(found);
        next->handler(next->message, next->imageBytes);
    }
}
