/*
 * Hex digests: md5 goes through MyMD5, which stops at the first zero byte, while sha1 hashes every
 * byte.
 */
#include "Classes/Other/NSString+Password.h"

#include "Classes/Other/MyMD5.h"
#include "Platform/Foundation/Digest.h"

namespace NSString_Password {

std::string md5(std::string_view text)
{
    return MyMD5::md5(text);
}

std::string sha1(std::string_view text)
{
    return fnd::hexDigest(fnd::DigestKind::SHA1, text);
}

}  // namespace NSString_Password
