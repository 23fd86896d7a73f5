#pragma once
// What the main-teacher picker tells the class teacher screen: the new main teacher's name,
// once the server has agreed to the change.

#include <string>

class changTearchVControllerDelegate {
public:
    virtual ~changTearchVControllerDelegate() = default;
    virtual void getTearchName(const std::string& /*name*/) {}
};
