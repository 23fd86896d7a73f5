// A picture the scanner reads a code from (the camera's frame, a photo of the album): any
// bytes are decoded as PNG or JPEG within the pixel limit, then searched for a code.

#include <vector>

#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/QRCode.h"
#include "Tests/Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Image picture = gfx::Image::fromData(std::vector<uint8_t>(data, data + size));
    if (picture.isNull()) return 0;
    const int64_t pixels = int64_t(picture.pixelWidth()) * picture.pixelHeight();
    FUZZ_EXPECT(pixels <= gfx::kMaxPicturePixels);
    // Searching a photo of many megapixels takes seconds; the fuzzer's inputs are small.
    if (pixels <= 4'000'000) gfx::QRCode::decode(picture);
    return 0;
}
