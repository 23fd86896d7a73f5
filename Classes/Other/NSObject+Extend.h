#pragma once
// An object's address as text.

#include <cstdio>
#include <string>

namespace NSObject_Extend {

// "%p" of the object.
inline std::string address(const void* object)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", object);
    return text;
}

// Kept for the callers of the toolbox: it only asked whether the object answers the named
// call and never made it, so it does nothing.
inline void callSelectorWithSelString(const void* /*object*/, const std::string& /*selector*/, const void* /*param*/) {}

}  // namespace NSObject_Extend
