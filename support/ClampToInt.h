#pragma once
// Screen arithmetic on values a script chooses (positions up to the ends of
// int's range): it is done in 64 bits or in floating point and brought back
// into int's range at the end, so no coordinate overflows, however far off
// the screen it lies. Anything beyond the range is off the screen anyway.

#include <cmath>
#include <cstdint>
#include <limits>

inline int clampToInt(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(value);
}

// Truncated toward zero like a conversion to int; NaN gives 0.
inline int clampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(value);
}
