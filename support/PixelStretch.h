#pragma once
// Stretching a picture to larger sides with a box filter, in our own code:
// every new pixel is the average of the old pixels under its footprint (one
// old pixel wide, centred where the new pixel falls), each weighted by how
// much of it lies under the footprint; at the edges the footprint wraps
// around to the opposite side, as a repeating texture does. The arithmetic
// is GLU's image scaler's for unsigned bytes, step for step, so the result
// is the same byte for byte; but sizes are counted in 64 bits, so even the
// largest pictures stretch (GLU's 32-bit buffer sizes fail from about
// 8192 x 16384 RGBA on).

#include "PixelBlock.h"

// `pixels` stretched to `width` x `height`, each at least the old side;
// same layout (RGB or RGBA).
PixelBlock stretchPixels(const PixelBlock& pixels, int width, int height);
