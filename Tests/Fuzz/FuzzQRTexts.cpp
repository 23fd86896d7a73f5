// A text a scanner reads from a QR code: the account scanner drops its two-character prefix
// and sends the rest, the kindergarten scanner sends it whole; the app also draws such texts
// as codes of its own, which must read back as they were written.

#include <string>

#include "Platform/Foundation/Text.h"
#include "Platform/Graphics/QRCode.h"
#include "Platform/Net/FormFields.h"
#include "Tests/Fuzz/FuzzTarget.h"

namespace {

bool printableAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    net::FormFields fields{{"qCode", text}};
    if (fnd::text::utf16Length(text) >= 2) fields.set("accountUnionCode", fnd::text::utf16Substring(text, 2));
    FUZZ_EXPECT(!fields.urlEncoded().empty());

    // Drawing and reading codes is slow: short texts are enough to find what goes wrong.
    if (size == 0 || size > 48) return 0;
    gfx::Image picture = gfx::QRCode::image(text, 300);
    if (picture.isNull()) return 0;
    auto read = gfx::QRCode::decode(picture);
    // zbar guesses the character set of 8-bit data; plain ASCII it reads back exactly.
    if (printableAscii(text)) FUZZ_EXPECT(read == text);
    return 0;
}
