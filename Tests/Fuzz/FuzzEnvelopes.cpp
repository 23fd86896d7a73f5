// A message as the messaging connection receives it: the envelope, then its content decoded
// into the kind its object name registers (the app's four, or unknown content), written again
// and read back.

#include <memory>
#include <string>

#include "Classes/Message/CustomAddFriendMessage.h"
#include "Classes/Message/CustomImageMessage.h"
#include "Classes/Message/CustomMessage.h"
#include "Classes/Message/CustomVoiceMessage.h"
#include "Platform/Messaging/Envelope.h"
#include "Platform/Messaging/MessageContentRegistry.h"
#include "Tests/Fuzz/FuzzTarget.h"

namespace {

const im::MessageContentRegistry& registry() {
    static im::MessageContentRegistry kinds;
    static const bool registered = [] {
        kinds.add(CustomMessage::getObjectName(), [] { return std::make_shared<CustomMessage>(); }, 3);
        kinds.add(CustomImageMessage::getObjectName(), [] { return std::make_shared<CustomImageMessage>(); }, 3);
        kinds.add(CustomVoiceMessage::getObjectName(), [] { return std::make_shared<CustomVoiceMessage>(); }, 3);
        kinds.add(CustomAddFriendMessage::getObjectName(), [] { return std::make_shared<CustomAddFriendMessage>(); },
                  3);
        return true;
    }();
    (void)registered;
    return kinds;
}

template <class Kind>
void decodeAsKind(const std::string& content) {
    Kind message;
    message.decode(content);
    if (!message.rawJSONData.empty()) return;  // not an object: kept as it came
    // What the app writes from the fields reads back into the same fields.
    const std::string written = message.encode();
    Kind again;
    again.decode(written);
    FUZZ_EXPECT(again.rawJSONData.empty());
    FUZZ_EXPECT(again.encode() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string payload(reinterpret_cast<const char*>(data), size);
    auto envelope = im::Envelope::parse(payload);
    if (!envelope) return 0;

    registry().decode(envelope->objectName, envelope->content);
    decodeAsKind<CustomMessage>(envelope->content);
    decodeAsKind<CustomImageMessage>(envelope->content);
    decodeAsKind<CustomVoiceMessage>(envelope->content);
    decodeAsKind<CustomAddFriendMessage>(envelope->content);

    // The envelope travels on as it came.
    auto again = im::Envelope::parse(envelope->serialize());
    FUZZ_EXPECT(again.has_value());
    FUZZ_EXPECT(again->objectName == envelope->objectName);
    FUZZ_EXPECT(again->senderUserId == envelope->senderUserId);
    FUZZ_EXPECT(again->targetId == envelope->targetId);
    FUZZ_EXPECT(again->conversationType == envelope->conversationType);
    FUZZ_EXPECT(again->sentTime == envelope->sentTime);
    return 0;
}
