#pragma once
// What the paging title bar tells its container; both optional.

class SCNavTabBarDelegate {
public:
    virtual ~SCNavTabBarDelegate() = default;
    virtual void itemDidSelectedWithIndex(int /*index*/) {}
    virtual void shouldPopNavgationItemMenu(bool /*pop*/, double /*height*/) {}
};
