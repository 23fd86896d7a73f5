#pragma once
// Comparing a drawing with the one it stands in for, pixel by pixel.

typedef struct _cairo_surface cairo_surface_t;

namespace bench {

// How many pixels differ between two image surfaces of the same size (any difference in any
// channel counts); -1 when they are not two images of one size, as when a PNG file could not
// be read.
long differingPixels(cairo_surface_t* a, cairo_surface_t* b);

}  // namespace bench
