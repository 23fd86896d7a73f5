#pragma once
// Told by a friend-request row when its "同意" or "拒绝" button is tapped, with the row's
// index in the request list.

#include <cstdint>

class AgreeNewFriendDelegate {
public:
    virtual ~AgreeNewFriendDelegate() = default;
    virtual void agreeNewFriend(int64_t row) = 0;
    virtual void disAgreeNewFriend(int64_t row) = 0;
};
