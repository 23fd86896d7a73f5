/*
 * Builds, converts and derives immutable images around reference-counted Cairo ARGB32 surfaces.
 * Each Image holds a shared Data record that owns one surface reference. withScale, resizable and
 * each named() result copy that record, which takes another reference to the same pixels, while
 * scaledTo, cropped and filled draw into a new surface. Decoding picks PNG or JPEG by the leading
 * bytes and checks a PNG's claimed size before the codec allocates. Every new surface passes
 * through fromSurface, which rejects failed or empty ones. named() normalizes the requested name,
 * searches the resources folder and caches one decoded image per base name under a mutex.
 */
#include "Platform/Graphics/Image.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/JpegCodec.h"
#include "Platform/Graphics/PngCodec.h"

namespace gfx {

// Each record owns exactly one surface reference: the copy constructor takes a new one and the
// destructor releases it. This lets a record be copied to change its scale, caps or name while the
// pixels stay shared. Assignment is deleted because it would first have to release the old
// reference.
struct Image::Data {
    cairo_surface_t* surface = nullptr;  // one reference owned
    double scale = 1;
    bool resizable = false;
    EdgeInsets caps;
    std::string name;

    Data(cairo_surface_t* s, double sc) : surface(s), scale(sc) {}
    Data(const Data& o) : surface(cairo_surface_reference(o.surface)), scale(o.scale),
        resizable(o.resizable), caps(o.caps), name(o.name) {}
    Data& operator=(const Data&) = delete;
    ~Data() { cairo_surface_destroy(surface); }
};

namespace {

// name() returns a reference, so a null image needs a string that outlives the call.
const std::string kEmptyName;

// Rejects a null surface, a surface in an error state, and one with zero width or height, so a
// null Image stands for all of these.
bool surfaceUsable(cairo_surface_t* s) {
    return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) > 0 &&
           cairo_image_surface_get_height(s) > 0;
}

// Cairo's PNG stream callback: it appends each chunk of encoded bytes to the vector passed as the
// closure and always reports success.
cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool isPng(const std::vector<uint8_t>& b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

// The size a PNG's header (its first chunk, IHDR) claims; 0 x 0 when there is no header.
std::pair<int64_t, int64_t> pngClaimedSize(const std::vector<uint8_t>& b) {
    // Reads a big-endian 32-bit value, widened to int64_t so the width times height product in
    // fromData cannot overflow.
    auto be32 = [&](size_t at) {
        return int64_t(b[at]) << 24 | int64_t(b[at + 1]) << 16 | int64_t(b[at + 2]) << 8 | int64_t(b[at + 3]);
    };
    // After the 8-byte signature come the chunk length and the chunk type, so the type sits at
    // byte 12 and the width and height at bytes 16 and 20.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return {0, 0};
    return {be32(16), be32(20)};
}

bool isJpeg(const std::vector<uint8_t>& b) { return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }

// "name@2x.png" -> 2, as the phone reads the scale from a file name.
double scaleFromFileName(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) return 2;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) return 3;
    return 1;
}

std::string resourcesDir() {
    // A variable that is set but empty falls back to the build-time folder.
    if (const char* env = std::getenv("TOVIRA_RESOURCES"); env && *env) return env;
    return TOVIRA_RESOURCES_DIR;
}

}  // namespace

Image::Image() = default;
Image::Image(std::shared_ptr<Data> data) : data_(std::move(data)) {}

Image Image::fromSurface(cairo_surface_t* surface, double scale) {
    // A rejected surface is destroyed here, because the caller hands over its reference either
    // way.
    if (!surfaceUsable(surface)) {
        if (surface) cairo_surface_destroy(surface);
        return {};
    }
    // Flushes pending drawing so that pixel reads through the surface memory see it. A
    // non-positive scale becomes 1.
    cairo_surface_flush(surface);
    return Image(std::make_shared<Data>(surface, scale > 0 ? scale : 1));
}

Image Image::fromData(const std::vector<uint8_t>& bytes) {
    cairo_surface_t* surface = nullptr;
    if (isPng(bytes)) {
        auto [width, height] = pngClaimedSize(bytes);
        // Refused before decodePng allocates anything. A PNG without a header claims 0 x 0, passes
        // this check, and is left to the decoder.
        if (width > kMaxPicturePixels || height > kMaxPicturePixels || width * height > kMaxPicturePixels) {
            std::cerr << "gfx::Image: a PNG of " << width << " x " << height << " pixels is too large\n";
            return {};
        }
        std::string error;
        surface = decodePng(bytes, error);
        if (!surface) {
            std::cerr << "gfx::Image: PNG data could not be decoded (" << error << ")\n";
            return {};
        }
    } else if (isJpeg(bytes)) {
        std::string error;
        // decodeJpeg checks the JPEG size itself, after reading the header.
        surface = decodeJpeg(bytes, error);
        if (!surface) {
            std::cerr << "gfx::Image: JPEG data could not be decoded (" << error << ")\n";
            return {};
        }
    } else {
        std::cerr << "gfx::Image: data of " << bytes.size() << " bytes is neither PNG nor JPEG\n";
        return {};
    }
    // Decoded data carries no scale of its own; fromFile sets one from the file name.
    return fromSurface(surface, 1);
}

Image Image::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // The whole file is read into memory because the codecs take a byte vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image image = fromData(bytes);
    if (image.isNull()) {
        std::cerr << "gfx::Image: " << path << " is not a readable picture\n";
        return {};
    }
    return image.withScale(scaleFromFileName(path));
}

std::string Image::resourcesDirectory() { return resourcesDir(); }

Image Image::named(const std::string& requested) {
    static std::mutex mutex;
    static std::map<std::string, Image> cache;
    static std::set<std::string> reported;

    // "send_1@2x.png", "error.png" and "tab_home" all name a file <base>@2x.png (or <base>.png).
    std::string base = requested;
    for (const char* ext : {".png", ".jpg"}) {
        size_t n = std::strlen(ext);
        // The strict size test keeps a bare ".png" or "@2x" from being stripped to nothing, so
        // base is empty only when the request was empty.
        if (base.size() > n && base.compare(base.size() - n, n, ext) == 0) base.resize(base.size() - n);
    }
    for (const char* suffix : {"@2x", "@3x"}) {
        if (base.size() > 3 && base.compare(base.size() - 3, 3, suffix) == 0) base.resize(base.size() - 3);
    }
    if (base.empty()) return {};

    // The cache and the set of reported names are static and shared by all callers, so every
    // lookup and insert happens under this lock.
    std::lock_guard lock(mutex);
    auto it = cache.find(base);
    if (it == cache.end()) {
        const std::filesystem::path dir = std::filesystem::path(resourcesDir()) / "Images";
        Image found;
        for (const char* candidate : {"@2x.png", ".png", "@3x.png", ".jpg", "@2x.jpg"}) {
            std::filesystem::path path = dir / (base + candidate);
            std::error_code ec;
            if (std::filesystem::is_regular_file(path, ec)) {
                found = fromFile(path.string());
                if (found) break;
            }
        }
        if (found.isNull()) {
            // Misses are not cached, so each later request searches the disk again, but the
            // message is printed only once per base name.
            if (reported.insert(base).second) std::cerr << "gfx::Image: no asset named \"" << requested << "\"\n";
            return {};
        }
        it = cache.emplace(base, found).first;
    }
    // A fresh record for each call lets each result carry the name exactly as requested
    // ("error.png" or "error"), while the cached image keeps its empty name.
    auto data = std::make_shared<Data>(*it->second.data_);  // shares the pixels
    data->name = requested;
    return Image(std::move(data));
}

Image Image::filled(Size pointSize, Color color, double scale) {
    if (scale <= 0) scale = 1;
    // For example, 10 x 4 points at scale 2 gives a 20 x 8 pixel surface. A side that rounds to 0
    // pixels gives a null image.
    int w = static_cast<int>(std::lround(pointSize.width * scale));
    int h = static_cast<int>(std::lround(pointSize.height * scale));
    if (w <= 0 || h <= 0) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    // SOURCE writes the color, alpha included, into every pixel instead of blending it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return fromSurface(surface, scale);
}

bool Image::isNull() const { return !data_; }

Size Image::size() const {
    if (!data_) return {};
    // Points are pixels divided by the scale: 88 x 44 pixels at scale 2 is 44 x 22 points.
    return {pixelWidth() / data_->scale, pixelHeight() / data_->scale};
}

int Image::pixelWidth() const { return data_ ? cairo_image_surface_get_width(data_->surface) : 0; }
int Image::pixelHeight() const { return data_ ? cairo_image_surface_get_height(data_->surface) : 0; }
double Image::scale() const { return data_ ? data_->scale : 1; }

Color Image::pixel(int x, int y) const {
    if (!data_ || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    // Rows are stride bytes apart, and the stride can exceed four bytes times the width.
    const unsigned char* row = cairo_image_surface_get_data(data_->surface) +
                               static_cast<size_t>(y) * cairo_image_surface_get_stride(data_->surface);
    return colorOfPixel(row, x);
}

std::vector<uint8_t> Image::pngData() const {
    std::vector<uint8_t> out;
    if (!data_) return out;
    if (cairo_surface_write_to_png_stream(data_->surface, appendToVector, &out) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "gfx::Image: PNG encoding failed\n";
        // Drops any bytes written before the failure, so callers get either a complete PNG or
        // nothing.
        out.clear();
    }
    return out;
}

std::vector<uint8_t> Image::jpegData(double quality) const {
    if (!data_) return {};
    return encodeJpeg(data_->surface, quality);
}

bool Image::writePng(const std::string& path) const {
    if (!data_) return false;
    return cairo_surface_write_to_png(data_->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Image Image::scaledTo(Size pointSize) const {
    if (!data_) return {};
    // The result keeps the scale, so its pixel size is points times scale. For example, 100 x 50
    // pixels at scale 2 scaled to 25 x 25 points gives 50 x 50 pixels, drawn with factors 0.5 and
    // 1.
    int w = static_cast<int>(std::lround(pointSize.width * data_->scale));
    int h = static_cast<int>(std::lround(pointSize.height * data_->scale));
    if (w <= 0 || h <= 0) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, double(w) / pixelWidth(), double(h) / pixelHeight());
    cairo_set_source_surface(cr, data_->surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // PAD repeats the edge pixels beyond the source, so filtering does not fade the borders toward
    // transparent.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return fromSurface(surface, data_->scale);
}

Image Image::cropped(const Rect& pixelRect) const {
    if (!data_) return {};
    Rect r = pixelRect.intersection(Rect(0, 0, pixelWidth(), pixelHeight()));
    // The rect is first clipped to the picture, then fractional edges widen to whole pixels. A
    // rect at x 1.5 with width 2 (maxX 3.5) becomes x 1 with width 3.
    int x = static_cast<int>(std::floor(r.x())), y = static_cast<int>(std::floor(r.y()));
    int w = static_cast<int>(std::ceil(r.maxX())) - x, h = static_cast<int>(std::ceil(r.maxY())) - y;
    if (w <= 0 || h <= 0) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // Offsetting the source by the corner puts pixel (x, y) at the origin of the new surface, and
    // SOURCE copies alpha unchanged.
    cairo_set_source_surface(cr, data_->surface, -x, -y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return fromSurface(surface, data_->scale);
}

Image Image::withScale(double scale) const {
    // A null image or a non-positive scale returns the image unchanged.
    if (!data_ || scale <= 0) return *this;
    auto data = std::make_shared<Data>(*data_);
    data->scale = scale;
    return Image(std::move(data));
}

Image Image::resizable(EdgeInsets capInsets) const {
    if (!data_) return {};
    auto data = std::make_shared<Data>(*data_);
    data->resizable = true;
    data->caps = capInsets;
    return Image(std::move(data));
}

Image Image::stretchable(int leftCapWidth, int topCapHeight) const {
    if (!data_) return {};
    Size s = size();
    EdgeInsets caps;
    if (leftCapWidth > 0) {
        caps.left = leftCapWidth;
        // Leaves one stretchable column. A 20-point-wide image with leftCapWidth 9 gets a right
        // cap of 10; a left cap as wide as the image or wider gives a right cap of 0.
        caps.right = std::max(0.0, s.width - leftCapWidth - 1);
    }
    if (topCapHeight > 0) {
        caps.top = topCapHeight;
        caps.bottom = std::max(0.0, s.height - topCapHeight - 1);
    }
    return resizable(caps);
}

bool Image::isResizable() const { return data_ && data_->resizable; }
EdgeInsets Image::capInsets() const { return data_ ? data_->caps : EdgeInsets{}; }
cairo_surface_t* Image::surface() const { return data_ ? data_->surface : nullptr; }
bool Image::sameAs(const Image& other) const {
    // Compares surface pointers, so two named() results for one base name match, while scaledTo or
    // cropped results do not match their source.
    return data_ && other.data_ && data_->surface == other.data_->surface;
}
const std::string& Image::name() const { return data_ ? data_->name : kEmptyName; }

}  // namespace gfx
