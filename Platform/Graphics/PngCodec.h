#pragma once
// PNG decoding with libpng straight into a Cairo ARGB32 surface (premultiplied), the pixels
// Cairo's own PNG reader gives, without its second pass over every pixel and the copy from
// its RGB24 surfaces.

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// A new ARGB32 surface, or nullptr with `error` set (bad or truncated data).
cairo_surface_t* decodePng(const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace gfx
