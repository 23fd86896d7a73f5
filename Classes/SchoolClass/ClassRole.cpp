/*
 * Reads the role from the sign-in keys, with "isManager" 1 taking precedence over any "type", and
 * picks each role's choosing prompt; Kind::None falls through to the no-permission text.
 */
#include "Classes/SchoolClass/ClassRole.h"

#include "Platform/Foundation/UserDefaults.h"

ClassRole::Kind ClassRole::current() {
    auto& defaults = fnd::UserDefaults::standard();
    if (defaults.integerForKey("isManager") == 1) return Kind::Manager;
    switch (defaults.integerForKey("type")) {
    case 2: return Kind::Employee;
    case 3: return Kind::Teacher;
    default: return Kind::None;
    }
}

std::string ClassRole::promptText(Kind kind) {
    switch (kind) {
    case Kind::Manager: return "请选择园所";
    case Kind::Employee:
    case Kind::Teacher: return "请选择班级";
    case Kind::None: break;
    }
    return "您没有权限";
}
