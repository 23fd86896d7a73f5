#pragma once
// Told by the conversation list when the user taps its empty hint's button "好友聊天".

class MessageViewDelegate {
public:
    virtual ~MessageViewDelegate() = default;
    virtual void MessClick() = 0;
};
