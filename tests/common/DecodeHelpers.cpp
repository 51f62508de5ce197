/*
 * These test helpers run an image decoder on bytes held in memory, on a file, or in a child
 * process. The child prints its outcome and how far its peak resident size grew as one report
 * line, which the parent parses back. The other helpers flatten a decoded PixelBlock into raw
 * bytes or RGBA bytes for comparison, and build paths to image fixtures.
 */
#include "DecodeHelpers.h"

#include <sys/resource.h>

#include "tests/common/ChildProcess.h"

DecodedImage decodeBytes(ImageDecoder decoder, const std::string& bytes, bool verbose) {
  // fmemopen needs writable memory, so the bytes are copied, and the copy outlives the stream,
  // which is closed before returning.
  std::string buffer = bytes;
  FILE* file = fmemopen(buffer.data(), buffer.size(), "rb");
  if (file == nullptr) return DecodedImage::failed("test could not open the bytes", "");
  DecodedImage result = decoder(file, verbose);
  std::fclose(file);
  return result;
}

DecodedImage decodeFile(ImageDecoder decoder, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return DecodedImage::failed("test could not open", path);
  DecodedImage result = decoder(file, false);
  std::fclose(file);
  return result;
}

MeasuredDecode decodeInChild(ImageDecoder decoder, const std::string& path) {
  // ru_maxrss is the process's peak resident size, so the difference between the two readings is
  // how far this decode alone raised that peak.
  ChildResult child = runInChild([&] {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    DecodedImage result = decodeFile(decoder, path);
    getrusage(RUSAGE_SELF, &after);
    // After whatever the decoder printed itself.
    std::printf("\ndecoded: %d %d %ld %s", int(result.ok()), result.pixels.width, after.ru_maxrss - before.ru_maxrss,
                result.detail.c_str());
  });
  MeasuredDecode measured;
  // rfind takes the last report, so anything the decoder printed before it is skipped, even text
  // that looks like a report.
  const size_t report = child.out.rfind("\ndecoded: ");
  int ok = 0, consumed = 0;
  // %n records how many characters were consumed, and the rest of the output after the numbers
  // becomes the detail. Fewer than three fields means the child never reported, and
  // describe(child) then gives the reason.
  if (report == std::string::npos ||
      std::sscanf(child.out.c_str() + report, "\ndecoded: %d %d %ld %n", &ok, &measured.width, &measured.peakGrowthKiB,
                  &consumed) < 3) {
    measured.detail = describe(child);
    return measured;
  }
  measured.ok = ok == 1;
  measured.detail = child.out.substr(report + size_t(consumed));
  return measured;
}

std::vector<unsigned char> pixelBytes(const PixelBlock& block) {
  if (!block.data) return {};
  return std::vector<unsigned char>(block.data.get(), block.data.get() + block.byteCount());
}

std::vector<unsigned char> rgbaBytes(const PixelBlock& block) {
  std::vector<unsigned char> out;
  for (int y = 0; y < block.height; ++y)
    for (int x = 0; x < block.width; ++x) {
      const unsigned char* p = block.pixel(x, y);
      // A pixel without alpha gets an opaque 255, so blocks with and without alpha compare in the
      // same four-byte layout.
      out.insert(out.end(), {p[0], p[1], p[2], block.isAlpha ? p[3] : (unsigned char)255});
    }
  return out;
}

std::string imageFixture(const std::string& relative) { return std::string(CUBEWRIGHT_FIXTURES) + "/images/" + relative; }
