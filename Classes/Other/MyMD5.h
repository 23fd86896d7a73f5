#pragma once

#include <string>
#include <string_view>

// MD5 text digests for the request signatures.
class MyMD5 {
public:
    // 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes, up to its first zero byte.
    static std::string md5(std::string_view text);
};
