#pragma once
// What the other-teacher picker tells the class teacher screen: the names of the class's
// other teachers joined with ",", once the server has agreed to the change.

#include <string>

class ChangeViceTeachVControllerDelegate {
public:
    virtual ~ChangeViceTeachVControllerDelegate() = default;
    virtual void getViceTeacher(const std::string& /*names*/) {}
};
