// Reading the actual object from the object preview.
#include "buffer/preview.h"

#include "core/sizes.h"
#include "core/state.h"
#include "platform/video.h"

namespace buffer {

namespace {

constexpr int preview_left = 150;
constexpr int preview_top = 8;
constexpr int preview_side = 32;

}  // namespace

// The size alone bounds this reading, so pixels in the frame color are taken like any other.
ObjectPixels read_preview(int size_index) {
  const core::ObjectSize size = core::object_size(size_index);
  ObjectPixels pixels;
  for (int r = 0; r < size.height; ++r) {
    for (int c = 0; c < size.width; ++c) {
      pixels.bytes[pixels.count++] = platform::pixel(preview_left + c, preview_top + r);
    }
  }
  return pixels;
}

ObjectPixels scan_preview() {
  ObjectPixels pixels;
  for (int r = 0; r < preview_side; ++r) {
    // Only the leftmost pixel decides whether the scan ends; a frame pixel further right merely
    // cuts its own row short. A frame at column 16 and row 16 yields 16 * 16 = 256 pixels.
    if (platform::pixel(preview_left, preview_top + r) == core::frame_color) break;
    for (int c = 0; c < preview_side; ++c) {
      const std::uint8_t pixel = platform::pixel(preview_left + c, preview_top + r);
      if (pixel == core::frame_color) break;
      pixels.bytes[pixels.count++] = pixel;
    }
  }
  return pixels;
}

}  // namespace buffer
