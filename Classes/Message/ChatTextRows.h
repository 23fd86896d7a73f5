#pragma once
// The text rows of a chat, each worked out once: what its bubble shows of the message
// (ChatBubbleStyle::shownText: a long text is cut to a long screenful, the stored message
// stays whole), that with its emoji codes as pictures, the size of the bubble's text and the
// row's text height. A chat keeps one for the rows it shows, so the row heights, the cells and
// every reload reuse that work instead of rendering and measuring the text again. A message's
// text never changes once it is shown; the entry of a row that is gone is dropped.
//
//   ChatTextRows texts;                       // the emoji list, read once
//   const ChatText& text = texts.of(row);     // empty unless a text row ("0")
//   height = ChatRowCells::heightForRow(*row, text.height);

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Classes/Message/EmojiList.h"
#include "Classes/Message/MessageModel.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/AttributedText.h"

struct ChatText {
    std::string shown;            // what the bubble shows
    ui::AttributedText rendered;  // `shown` with emoji codes as pictures (the emoji-code renderer)
    gfx::Size size;               // of `shown` in the bubble (ChatBubbleStyle::textSize)
    double height = 0;            // the row's text height: the taller of `rendered` and `size`
};

class ChatTextRows {
public:
    ChatTextRows() : ChatTextRows(EmojiList::read()) {}
    explicit ChatTextRows(std::vector<EmojiEntry> emojiEntries) : emojiEntries_(std::move(emojiEntries)) {}

    // The text of a text row, worked out at its first use; an empty ChatText for no row and
    // for a row of another kind.
    const ChatText& of(const std::shared_ptr<MessageModel>& row);

private:
    struct Entry {
        std::weak_ptr<store::ManagedObject> row;
        ChatText text;
    };
    ChatText measure(const std::string& content) const;
    void dropRowsThatAreGone();

    std::vector<EmojiEntry> emojiEntries_;
    std::unordered_map<const MessageModel*, Entry> entries_;
    size_t cleanUpAt_ = 64;
};
