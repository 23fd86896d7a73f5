#include "Classes/Other/NSString+Password.h"

#include <openssl/evp.h>

#include "Classes/Other/MyMD5.h"

namespace NSString_Password {

std::string md5(std::string_view text)
{
    return MyMD5::md5(text);
}

std::string sha1(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr) != 1) return {};
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace NSString_Password
