#pragma once
// A date from a text of seconds since 1970.

#include <string_view>

#include "Platform/Foundation/Date.h"

namespace NSString_Extend {

// The instant that many seconds (the number the text starts with; 0 when none) after
// 1970-01-01 00:00:00 UTC.
fnd::Date date(std::string_view text);

}  // namespace NSString_Extend
