// Feeds arbitrary bytes to the Aseprite reader and the import of its frames as objects.
//
// The reader either refuses the bytes with a Failure or gives frames whose parts agree:
// as many frames as pixels of the canvas each, a palette of at most 256 colours. The
// frames as objects, each frame one or cut into cells, make a Z4 file that LOAD takes.
#include <cstdint>
#include <optional>

#include "cli/aseprite_file.h"
#include "fuzz_support.h"
#include "import_support.h"

namespace {

using fuzz_support::check;

const std::filesystem::path name = "fuzz.aseprite";

void check_sprite(const cli::AsepriteSprite& sprite) {
  check(sprite.width > 0 && sprite.height > 0, "a canvas has pixels");
  check(sprite.palette.size() <= 256, "at most 256 colours");
  const auto pixels =
      static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height);
  if (sprite.indexed) {
    check(sprite.rgba_frames.empty() && !sprite.indexed_frames.empty(), "indexed frames");
    for (const auto& frame : sprite.indexed_frames) check(frame.size() == pixels, "whole frames");
  } else {
    check(sprite.indexed_frames.empty() && !sprite.rgba_frames.empty(), "colour frames");
    for (const auto& frame : sprite.rgba_frames) check(frame.size() == pixels, "whole frames");
  }
}

void check_import(const cli::AsepriteSprite& sprite, int size_index) {
  fuzz_support::check_import_loads([&] {
    return cli::objects_of_frames(sprite, fuzz_support::import_options(size_index), name);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const cli::Bytes bytes(data, data + size);
  cli::AsepriteSprite sprite;
  try {
    sprite = cli::read_aseprite(bytes, name);
  } catch (const cli::Failure&) {
    return 0;
  }
  check_sprite(sprite);
  check_import(sprite, 0);
  // One size a run, told by the input, keeps a run short.
  check_import(sprite, 1 + static_cast<int>(size % 9));
  return 0;
}
