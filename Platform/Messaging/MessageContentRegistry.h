#pragma once
// The kinds of message content the client can decode, by object name. Kinds may be
// registered from any thread while the network thread decodes.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Messaging/MessageContent.h"

namespace im {

class MessageContentRegistry {
public:
    using Factory = std::function<std::shared_ptr<MessageContent>()>;

    void add(const std::string& objectName, Factory factory, int persistentFlag);
    bool contains(const std::string& objectName) const;
    int persistentFlag(const std::string& objectName) const;  // -1 when not registered

    // A content of the registered kind filled from `data`, or an UnknownMessageContent that
    // keeps the data as raw JSON.
    std::shared_ptr<MessageContent> decode(const std::string& objectName, const std::string& data) const;

private:
    struct Kind {
        Factory factory;
        int persistentFlag;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Kind> kinds_;
};

}  // namespace im
