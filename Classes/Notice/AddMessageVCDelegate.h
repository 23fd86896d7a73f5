#pragma once
// Told by the post screen after a successful post, once it has begun returning to the list.

class AddMessageVCDelegate {
public:
    virtual ~AddMessageVCDelegate() = default;
    virtual void backClaMessageRegionVC() = 0;
};
