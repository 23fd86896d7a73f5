#pragma once
// Message digests as lower-case hex, through OpenSSL's libcrypto, which is loaded the first
// time a digest is asked for (a start of the app does not map and bind it).

#include <string>
#include <string_view>

namespace fnd {

enum class DigestKind { MD5, SHA1 };

// The hex digest of the bytes; empty when the digest could not be made.
std::string hexDigest(DigestKind kind, std::string_view bytes);

}  // namespace fnd
