#include "Classes/Message/ChatTextRows.h"

#include <algorithm>
#include <cmath>

#include "Classes/Message/ChatBubbleStyle.h"

ChatText ChatTextRows::measure(const std::string& content) const {
    ChatText text;
    text.shown = ChatBubbleStyle::shownText(content);
    const gfx::Font font = ChatBubbleStyle::textFont();
    text.rendered = EmojiList::showFace(text.shown, font, emojiEntries_);
    text.size = ChatBubbleStyle::textSize(text.shown);
    // The row holds the bubble's text whole. With pictures the rendered text may be taller: it
    // is measured within the bubble's width and a long screenful. Without any it is the same
    // text, cut to that screenful, so never taller than the bubble's.
    text.height = text.size.height;
    if (std::ranges::any_of(text.rendered.runs, [](const ui::TextRun& run) { return run.attachment.has_value(); })) {
        const double rendered = std::ceil(EmojiList::renderedHeight(
            text.rendered, font, {ChatBubbleStyle::textWidth(), ChatBubbleStyle::kLongestText}));
        text.height = std::max(rendered, text.size.height);
    }
    return text;
}

const ChatText& ChatTextRows::of(const std::shared_ptr<MessageModel>& row) {
    static const ChatText none;
    if (!row || row->messageType() != "0") return none;
    auto found = entries_.find(row.get());
    if (found != entries_.end() && found->second.row.lock() == row) return found->second.text;
    if (entries_.size() >= cleanUpAt_) dropRowsThatAreGone();
    Entry& entry = entries_[row.get()];
    entry = {row, measure(row->content())};
    return entry.text;
}

void ChatTextRows::dropRowsThatAreGone() {
    std::erase_if(entries_, [](const auto& item) { return item.second.row.expired(); });
    cleanUpAt_ = std::max<size_t>(64, 2 * entries_.size());
}
