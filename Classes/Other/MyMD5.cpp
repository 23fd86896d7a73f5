#include "Classes/Other/MyMD5.h"

#include <openssl/evp.h>

std::string MyMD5::md5(std::string_view text)
{
    // The digest stops at the first zero byte, as a C string would.
    text = text.substr(0, text.find('\0'));

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};

    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0x0F];
    }
    return hex;
}
