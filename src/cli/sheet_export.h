// Objects out of a Z4 file: a PNG sprite sheet (or one PNG an object) with its sheet
// data, and an animated GIF as the animation player shows them.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "cli/object_sheet.h"
#include "cli/png_file.h"

namespace cli {

struct SheetLayout {
  int columns = 1;
  int rows = 1;
  int cell_width = 16;
  int cell_height = 16;
  int scale = 1;
};

// Cells of the largest width by the largest height, objects in reading order from the
// top left; columns 0 chooses a near-square grid.
SheetLayout sheet_layout(const std::vector<SpriteObject>& objects, int columns, int scale);

// The sheet: each object at the top left of its cell, the rest colour 0.
IndexedImage sheet_image(const ObjectFile& file, const SheetLayout& layout,
                         std::optional<std::uint8_t> transparent);
IndexedImage object_image(const SpriteObject& object, const DacPalette& palette, int scale,
                          std::optional<std::uint8_t> transparent);

// OUT.png -> OUT-000.png, OUT-001.png, ...
std::filesystem::path each_path(const std::filesystem::path& sheet, int number);

struct GifFrames {
  int first = 0;
  int last = 0;  // inclusive
  int wait = 5;  // the animation player's wait, 0..15
  int scale = 1;
};

// How long the player shows one object at a wait, in display frames of 1/70 s: a pass of
// its loop waits 20 ms and then the next retrace; the pass that steps draws once more
// and so waits for one retrace more. So a step comes every 2 (wait + 1) + 1 frames.
int player_frames_per_object(int wait);

// How long the player shows each of n objects at a wait, in units of 1/units_a_second s:
// each ends at the unit nearest to its exact end, so that the whole animation keeps the
// player's time.
std::vector<int> player_times(int frames, int wait, int units_a_second);

// The delays of n frames in hundredths of a second, as a GIF holds them.
std::vector<int> gif_delays(int frames, int wait);

// An animated GIF that loops: the objects first..last on a canvas of the largest, each
// drawn at the top left over colour 0, with the file's palette.
Bytes animation_gif(const ObjectFile& file, const GifFrames& frames);

}  // namespace cli
