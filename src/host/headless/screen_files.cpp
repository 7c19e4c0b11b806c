// The two files that show what the screen holds: a picture and a raw dump.
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace host {

// Turns the screen into files: write_screenshot renders into 0xAARRGGBB pixels and passes them to
// write_picture_png, which repacks them for libpng, while write_dump writes the machine's bytes
// unconverted. Each reports failure by returning false.
bool write_picture_png(const char* path, const std::array<std::uint32_t, 64000>& picture) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.size() * 3);
  for (std::uint32_t colour : picture) {
    // The top byte is dropped: 0xFF102030 becomes 0x10, 0x20, 0x30.
    rgb.push_back(static_cast<std::uint8_t>(colour >> 16));
    rgb.push_back(static_cast<std::uint8_t>(colour >> 8));
    rgb.push_back(static_cast<std::uint8_t>(colour));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = platform::screen_width;
  image.height = platform::screen_height;
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are packed without gaps.
  const bool written = png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}

bool write_screenshot(const char* path) {
  std::array<std::uint32_t, platform::screen_bytes> screen{};
  platform::render_screen(screen);
  return write_picture_png(path, screen);
}

bool write_dump(const char* path) {
  const platform::Vga& vga = platform::machine().vga;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  bool written = std::fwrite(vga.memory.data(), 1, vga.memory.size(), file) == vga.memory.size();
  written = written && std::fwrite(vga.dac.data(), 1, vga.dac.size(), file) == vga.dac.size();
  written = written && std::fwrite(vga.font.data(), 1, vga.font.size(), file) == vga.font.size();
  // Closing comes first so that it happens after a failed write too; its result counts because
  // buffered bytes may reach the disk only now.
  return std::fclose(file) == 0 && written;
}

}  // namespace host
