#pragma once
// JPEG decoding through libjpeg's standard decompression sequence.

#include <cstdio>

#include "PixelBlock.h"

// Decodes the JPEG picture of `file`, positioned at its first byte, into RGB
// (grey pictures included; never alpha), row 0 being the top row as with
// every decoder. Prints "chmu1" and "chmu2" lines on standard output on
// every call. A file that libjpeg rejects, that ends early or whose sides
// exceed maxImageSide gives a failure with libjpeg's message as the detail.
// So does a header claiming more 8 x 8 blocks than eight per byte of the
// file, before any room is made for them: memory grows with what the file
// holds. With `verbose`, prints "(jpeg)" first.
DecodedImage loadJpeg(FILE* file, bool verbose);
