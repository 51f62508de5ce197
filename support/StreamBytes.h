#pragma once
// How much a decoder's stream still holds, so that what a picture's header
// claims can be weighed against the data that could follow it before any
// room is made for the pixels.

#include <cstdint>
#include <cstdio>
#include <string>

// The bytes from the current position of `file` to its end, or -1 when the
// stream cannot tell (it cannot seek). The position is left as it was.
inline int64_t bytesLeftIn(std::FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
  return int64_t(end) - int64_t(here);
}

// Empty when a file of `held` bytes can hold the `needed` bytes a picture of
// `width` x `height` cannot do with less; else the problem. A stream whose
// size cannot be told (`held` -1) is refused: nothing would bound it.
inline std::string shortOfData(int64_t held, uint64_t needed, int width, int height) {
  if (held >= 0 && uint64_t(held) >= needed) return "";
  return "data ends early: " + std::to_string(width) + " x " + std::to_string(height) + " pixels need at least " +
         std::to_string(needed) + " bytes, the file holds " + (held >= 0 ? std::to_string(held) : "an unknown number");
}
