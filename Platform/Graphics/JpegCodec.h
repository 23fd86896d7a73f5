#pragma once
// JPEG with libjpeg-turbo, to and from Cairo image surfaces.

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// A new ARGB32 surface, or nullptr with `error` set (bad or truncated data).
cairo_surface_t* decodeJpeg(const std::vector<uint8_t>& bytes, std::string& error);
// Quality 0..1; transparent pixels come out black, as the phone does it.
std::vector<uint8_t> encodeJpeg(cairo_surface_t* surface, double quality);

}  // namespace gfx
