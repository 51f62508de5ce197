#include "PixelStretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "FatalReport.h"

namespace {

// One old pixel under a new pixel's footprint, along one axis.
struct Tap {
  int index;     // the old pixel's column or row
  float weight;  // how much of it lies under the footprint
};

// The taps of every new column (or row) of an axis stretched from `oldSide`
// to `newSide`: taps[first[i]] to taps[first[i + 1] - 1] are those of i. The
// footprint of i runs from centre - 0.5 to centre + 0.5 old pixels, where
// centre = (i + 0.5) * oldSide / newSide; the float and double steps are the
// ones GLU takes, so every weight rounds the same way.
struct AxisTaps {
  std::vector<Tap> taps;
  std::vector<size_t> first;

  AxisTaps(int oldSide, int newSide) {
    const float step = float(oldSide) / float(newSide);
    first.reserve(size_t(newSide) + 1);
    for (int i = 0; i < newSide; ++i) {
      first.push_back(taps.size());
      const float centre = float(step * (i + 0.5));
      const float high = float(centre + 0.5);
      float low = float(centre - 0.5);
      for (int whole = int(std::floor(low)); low < high; low = float(++whole)) {
        const float weight = high < float(whole + 1) ? high - low : float(whole + 1) - low;
        taps.push_back(Tap{(whole + oldSide) % oldSide, weight});
      }
    }
    first.push_back(taps.size());
  }
};

// Samples are widened to 16 bits (times 257), averaged in float, rounded
// down to 16 bits and narrowed back to their top 8 bits.
unsigned char average(float total, float area) {
  const double sixteenBits = std::min((double(total) + 0.5) / double(area), 65535.0);
  return static_cast<unsigned char>(static_cast<unsigned>(sixteenBits) >> 8);
}

// One new row from the old rows under it; `Channels` is 3 or 4, fixed so
// that the innermost loop unrolls.
template <int Channels>
void stretchRow(const PixelBlock& in, const AxisTaps& columns, const Tap* rowTaps, size_t rowTapCount,
                unsigned char* out) {
  std::vector<const unsigned char*> rows(rowTapCount);
  for (size_t r = 0; r < rowTapCount; ++r) rows[r] = in.row(rowTaps[r].index);
  for (size_t x = 0; x + 1 < columns.first.size(); ++x) {
    float totals[Channels] = {};
    float area = 0;
    for (size_t r = 0; r < rowTapCount; ++r) {
      for (size_t c = columns.first[x]; c < columns.first[x + 1]; ++c) {
        const Tap& column = columns.taps[c];
        const float weight = column.weight * rowTaps[r].weight;
        area += weight;
        const unsigned char* sample = rows[r] + size_t(column.index) * Channels;
        for (int k = 0; k < Channels; ++k) totals[k] += float(sample[k] * 257) * weight;
      }
    }
    for (int k = 0; k < Channels; ++k) *out++ = average(totals[k], area);
  }
}

}  // namespace

PixelBlock stretchPixels(const PixelBlock& pixels, int width, int height) {
  CHECK(width >= pixels.width && height >= pixels.height && pixels.width > 0 && pixels.height > 0);
  PixelBlock stretched;
  stretched.allocate(width, height, pixels.isAlpha);
  const AxisTaps columns(pixels.width, width), rows(pixels.height, height);
  for (int y = 0; y < height; ++y) {
    const size_t first = rows.first[size_t(y)];
    const size_t count = rows.first[size_t(y) + 1] - first;
    if (pixels.isAlpha)
      stretchRow<4>(pixels, columns, &rows.taps[first], count, stretched.row(y));
    else
      stretchRow<3>(pixels, columns, &rows.taps[first], count, stretched.row(y));
  }
  return stretched;
}
