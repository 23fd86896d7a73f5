#pragma once
// The account's role as the class screens read it from the sign-in keys: "isManager" 1 is a
// manager; otherwise "type" 2 an administrator of one kindergarten, "type" 3 a teacher.

#include <string>

class ClassRole {
public:
    enum class Kind { Manager, Employee, Teacher, None };

    static Kind current();
    // The home tab's title while no class is chosen, and the toast of a button without one.
    static std::string promptText(Kind kind);
};
