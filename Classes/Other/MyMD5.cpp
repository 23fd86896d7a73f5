#include "Classes/Other/MyMD5.h"

#include "Platform/Foundation/Digest.h"

std::string MyMD5::md5(std::string_view text)
{
    // The digest stops at the first zero byte, as a C string would.
    return fnd::hexDigest(fnd::DigestKind::MD5, text.substr(0, text.find('\0')));
}
