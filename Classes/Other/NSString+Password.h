#pragma once
// Text digests as lower-case hexadecimal.

#include <string>
#include <string_view>

namespace NSString_Password {

// MD5 of the UTF-8 bytes up to the first zero byte: 32 hex digits.
std::string md5(std::string_view text);
// SHA-1 of all the UTF-8 bytes: 40 hex digits.
std::string sha1(std::string_view text);

}  // namespace NSString_Password
