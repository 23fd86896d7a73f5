#include "Classes/Other/NSString+Extend.h"

#include "Platform/Foundation/Text.h"

namespace NSString_Extend {

fnd::Date date(std::string_view text)
{
    // Read in double precision: a single-precision value would move today's times by up to a minute.
    return fnd::Date(fnd::text::doubleValue(text));
}

}  // namespace NSString_Extend
