#pragma once
// The chat row of a received message, as both receivers write it: "get", the moment of
// receipt, the owner key, the sender's nickname and avatar paths, and per kind the text, the
// picture paths and bytes, or the voice audio with its length; "0"/"1" for a private or group
// conversation, with the group's name.

#include <cstddef>
#include <memory>
#include <string>

#include "Classes/Message/ChatStore.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Messaging/Message.h"

class ReceivedMessageRow {
public:
    // Voice messages are short recordings (AMR-NB takes about 1.6 kB a second); audio longer
    // than this is not kept.
    static constexpr size_t kMaxVoiceBytes = 1u << 20;

    // A new row (stored by the next save) filed under `conversationId`, for a text, image,
    // voice or friend-invitation content; null for any other content or without a store.
    static std::shared_ptr<MessageModel> make(ChatStore& chats, const im::Message& message,
                                              const std::string& conversationId, const std::string& imageBytes,
                                              fnd::Date receivedAt);

    // Base64 as the voice kind carries it: characters outside the alphabet (line breaks) are
    // skipped, decoding stops at "=". Empty when the result would exceed kMaxVoiceBytes.
    static std::string decodeBase64(const std::string& text);
};
