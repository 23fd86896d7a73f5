#include "Classes/Message/IncomingMessageQueue.h"

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CustomImageMessage.h"
#include "Classes/Message/PeerMediaDownload.h"

std::shared_ptr<IncomingMessageQueue> IncomingMessageQueue::shared() {
    return DataManager::sharedManager().incomingMessages;
}

void IncomingMessageQueue::push(const im::Message& message, Handler handler) {
    waiting_.push_back({message, std::move(handler)});
    pump();
}

void IncomingMessageQueue::pump() {
    while (!fetching_ && !waiting_.empty()) {
        auto next = std::make_shared<Waiting>(std::move(waiting_.front()));
        waiting_.pop_front();
        const im::Message& message = next->message;
        auto image = std::dynamic_pointer_cast<CustomImageMessage>(message.content);
        bool storesPicture = image && (message.conversationType == im::ConversationType::Private ||
                                       message.conversationType == im::ConversationType::Group);
        fetching_ = storesPicture &&
                    PeerMediaDownload::picture(image->imageUriSmall, [self = shared_from_this(), next](std::string bytes) {
                        self->fetching_ = false;
                        next->handler(next->message, bytes);
                        self->pump();
                    });
        if (!fetching_) next->handler(message, {});
    }
}
