/*
 * Maps each object name to a factory and a persistence flag behind one mutex, so kinds can be
 * added on any thread while another decodes. decode copies the factory out under the lock, then
 * builds and fills the content outside it, so decoding never holds add back.
 */
#include "Platform/Messaging/MessageContentRegistry.h"

#include "Platform/Messaging/UnknownMessageContent.h"

namespace im {

void MessageContentRegistry::add(const std::string& objectName, Factory factory, int persistentFlag) {
    std::lock_guard lock(mutex_);
    // A second add under the same name replaces the earlier factory and flag.
    kinds_[objectName] = Kind{std::move(factory), persistentFlag};
}

bool MessageContentRegistry::contains(const std::string& objectName) const {
    std::lock_guard lock(mutex_);
    return kinds_.count(objectName) > 0;
}

int MessageContentRegistry::persistentFlag(const std::string& objectName) const {
    std::lock_guard lock(mutex_);
    auto it = kinds_.find(objectName);
    return it == kinds_.end() ? -1 : it->second.persistentFlag;
}

std::shared_ptr<MessageContent> MessageContentRegistry::decode(const std::string& objectName,
                                                               const std::string& data) const {
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        auto it = kinds_.find(objectName);
        if (it != kinds_.end()) factory = it->second.factory;
    }
    std::shared_ptr<MessageContent> content = factory ? factory() : nullptr;
    // An unregistered name, or a factory answering null, falls back to UnknownMessageContent, so
    // the result is never null.
    if (!content) content = std::make_shared<UnknownMessageContent>(objectName);
    content->decode(data);
    return content;
}

}  // namespace im
