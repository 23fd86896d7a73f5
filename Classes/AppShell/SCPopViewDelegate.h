#pragma once
// What the item panel tells its bar; both optional.

class SCPopViewDelegate {
public:
    virtual ~SCPopViewDelegate() = default;
    virtual void itemPressedWithIndex(int /*index*/) {}
    virtual void viewHeight(double /*height*/) {}
};
