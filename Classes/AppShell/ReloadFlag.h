#pragma once
// A flag by which one screen tells another that its data changed and wants loading again. It
// counts the changes, so a load that was asked before a change cannot clear it: the screen
// notes changes() when its request goes out and, at the answer, clears the flag only when no
// change came in meanwhile.
//
//   const auto asked = flag.changes();
//   ... the request goes out; another screen sets flag = true meanwhile ...
//   flag.clearUnlessChangedSince(asked);  // stays set: the answer predates the change
//
// Main loop only.

#include <cstdint>

class ReloadFlag {
public:
    using Count = uint64_t;

    ReloadFlag& operator=(bool set) {
        if (set) ++changes_;
        set_ = set;
        return *this;
    }
    explicit operator bool() const { return set_; }

    // How many times the flag has been set so far.
    Count changes() const { return changes_; }
    // A load asked when changes() was `asked` answered: the flag is cleared unless it was set again since.
    void clearUnlessChangedSince(Count asked) {
        if (changes_ == asked) set_ = false;
    }

private:
    bool set_ = false;
    Count changes_ = 0;
};
