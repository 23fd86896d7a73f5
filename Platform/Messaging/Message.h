#pragma once
// A received message as the client hands it to the receive observer.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Messaging/ConversationType.h"
#include "Platform/Messaging/MessageContent.h"

namespace im {

struct Message {
    ConversationType conversationType = ConversationType::Private;
    std::string targetId;      // private: the sender; group: the group
    std::string senderUserId;
    std::string objectName;
    int64_t sentTime = 0;      // milliseconds since 1970
    std::string messageId;
    std::shared_ptr<MessageContent> content;  // never null
};

}  // namespace im
