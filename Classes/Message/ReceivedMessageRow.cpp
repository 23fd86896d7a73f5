/*
 * Turns a received messaging-platform message into a chat-store row. make first checks that the
 * content carries the shared sender fields (ChatMessageContent) and asks the store for a new row
 * under the conversation. It then fills the kind-specific fields by testing the content against
 * each custom type in turn, and last the fields every kind shares. decodeBase64 serves the voice
 * branch, turning the carried audio text into bytes capped at kMaxVoiceBytes.
 */
#include "Classes/Message/ReceivedMessageRow.h"

#include "Classes/Message/CustomAddFriendMessage.h"
#include "Classes/Message/CustomImageMessage.h"
#include "Classes/Message/CustomMessage.h"
#include "Classes/Message/CustomVoiceMessage.h"
#include "Platform/Foundation/Text.h"

std::shared_ptr<MessageModel> ReceivedMessageRow::make(ChatStore& chats, const im::Message& message,
                                                       const std::string& conversationId,
                                                       const std::string& imageBytes, fnd::Date receivedAt) {
    const auto& content = message.content;
    auto common = std::dynamic_pointer_cast<ChatMessageContent>(content);
    // Checked before newMessage, so content without the shared sender fields never gets a row.
    if (!common) return nullptr;
    auto row = chats.newMessage(conversationId);
    if (!row) return nullptr;

    // Each content matches at most one branch. The kind codes are "0" for text, "1" for image and
    // "2" for voice; an invitation is stored as text with its operation.
    if (auto text = std::dynamic_pointer_cast<CustomMessage>(content)) {
        row->setMessageType("0");
        row->setContent(text->content);
    } else if (auto image = std::dynamic_pointer_cast<CustomImageMessage>(content)) {
        row->setMessageType("1");
        row->setImageSmallUri(image->imageUriSmall);
        row->setImageUri(image->imageUriLarge);
        // Bytes are stored only when the caller supplied them; an empty string leaves the image
        // data unset.
        if (!imageBytes.empty()) row->setImageData(store::Blob(imageBytes.begin(), imageBytes.end()));
    } else if (auto voice = std::dynamic_pointer_cast<CustomVoiceMessage>(content)) {
        row->setMessageType("2");
        // An oversized payload decodes to an empty string, so the row keeps the voice URL but gets
        // an empty audio blob.
        auto audio = decodeBase64(voice->content);
        row->setVoiceData(store::Blob(audio.begin(), audio.end()));
        row->setImVoiceUrl(voice->voiceUrl);
        row->setDuration(fnd::text::integerValue(voice->duration));
        row->setIsRead(0);
    } else if (auto invitation = std::dynamic_pointer_cast<CustomAddFriendMessage>(content)) {
        row->setMessageType("0");
        row->setContent(invitation->content);
        row->setOperation(invitation->operation);
    }
    row->setIsSendOrGet("get");
    row->setTextDate(receivedAt);
    row->setUserNickname(common->userNickname);
    row->setUserImgSmall(common->userImgSmall);
    row->setUserImgNormal(common->userImgNormal);
    row->setUserImgLarge(common->userImgLarge);
    // Classify "1" marks a group row and takes the group's name from the content; every other
    // conversation type is stored as "0".
    if (message.conversationType == im::ConversationType::Group) {
        row->setClassify("1");
        row->setGroupName(common->titlename);
    } else {
        row->setClassify("0");
    }
    return row;
}

std::string ReceivedMessageRow::decodeBase64(const std::string& text) {
    auto valueOf = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    // buffer collects 6-bit groups and bits counts those not yet emitted. Bits falling off the top
    // of the unsigned do not matter, because each byte is masked from the newest bits.
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        int value = valueOf(c);
        if (value < 0) continue;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        // Example "TWE=": T=19 gives 6 bits; W=22 makes 12, so (1238 >> 4) & 0xff = 77 is emitted
        // and 4 remain; E=4 makes 10, so (79236 >> 2) & 0xff = 97 is emitted; "=" then stops.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
            // Checked per byte, so an oversized payload is abandoned as soon as it passes the cap
            // and yields empty rather than a truncated recording.
            if (out.size() > kMaxVoiceBytes) return {};
        }
    }
    return out;
}
