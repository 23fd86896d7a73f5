/*
 * Hashes bytes with MD5 or SHA-1 through libcrypto entry points bound by name at run time;
 * crypto() loads and binds them on first use, and hexDigest turns the raw digest into lower-case
 * hex.
 */
#include "Platform/Foundation/Digest.h"

#include <openssl/evp.h>

#include <cstdio>

#include "Platform/Foundation/SharedLibrary.h"

namespace fnd {

namespace {

struct Crypto {
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_md5) md5 = nullptr;
    decltype(&EVP_sha1) sha1 = nullptr;
    bool loaded = false;
};

const Crypto& crypto() {
    static const Crypto library = [] {
        Crypto c;
        static SharedLibrary library("libcrypto.so.3");
        // The && chain stops at the first name that fails to resolve, leaving loaded false; that
        // result is kept for the process, so later calls return empty without retrying.
        c.loaded = library.loaded() && library.resolve("EVP_Digest", c.digest) && library.resolve("EVP_md5", c.md5) &&
                   library.resolve("EVP_sha1", c.sha1);
        if (!c.loaded) std::fprintf(stderr, "fnd: libcrypto could not be loaded (install libssl3): %s\n", library.error().c_str());
        return c;
    }();
    return library;
}

}  // namespace

std::string hexDigest(DigestKind kind, std::string_view bytes) {
    const Crypto& c = crypto();
    if (!c.loaded) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD* algorithm = kind == DigestKind::MD5 ? c.md5() : c.sha1();
    if (c.digest(bytes.data(), bytes.size(), digest, &length, algorithm, nullptr) != 1) return {};
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: byte 0xA5 gives "a5".
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace fnd
