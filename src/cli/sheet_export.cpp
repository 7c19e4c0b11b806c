/*
 * Draws objects into indexed pictures and encodes a run of them as an animated GIF held in memory.
 * For a sheet, sheet_layout fixes the grid first and sheet_image then draws each object into its
 * cell; object_image draws one object alone with the same helpers. animation_gif builds its rows
 * itself and hands them to giflib, whose error codes become exceptions. The time of each object
 * comes from player_times, which the sheet's JSON data uses as well.
 */
#include "cli/sheet_export.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace cli {

namespace {

// Enlarges by repeating pixels: at scale 3, columns 0 to 2 of the output all read column 0 of the
// object. Nothing is clipped, so the image must have room for the scaled object at left, top.
void draw_object(IndexedImage& image, const SpriteObject& object, int left, int top, int scale) {
  for (int y = 0; y < object.height * scale; ++y) {
    const std::uint8_t* row = &object.pixels[static_cast<std::size_t>((y / scale) * object.width)];
    std::uint8_t* out = &image.pixels[static_cast<std::size_t>((top + y) * image.width + left)];
    for (int x = 0; x < object.width * scale; ++x) out[x] = row[x / scale];
  }
}

IndexedImage blank_image(int width, int height, const DacPalette& palette,
                         std::optional<std::uint8_t> transparent) {
  IndexedImage image;
  image.width = width;
  image.height = height;
  // Index 0 everywhere is the background that shows wherever no object is drawn.
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  image.palette = palette_vector(palette);
  image.transparent = transparent;
  return image;
}

// giflib hands the encoded bytes to this function a block at a time.
int append_gif_bytes(GifFileType* gif, const GifByteType* data, int length) {
  // UserData is the pointer that animation_gif passed to EGifOpen. Returning the full length tells
  // giflib that the whole block was written.
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

void check_gif(int status, GifFileType* gif) {
  if (status == GIF_OK) return;
  // The code must be read before the file is closed, because closing frees gif. An error from the
  // closing itself is dropped in favour of the first one.
  const int error = gif->Error;
  int ignored = 0;
  EGifCloseFile(gif, &ignored);
  throw std::runtime_error(std::string("giflib: ") + GifErrorString(error));
}

// Looping is not part of the GIF standard; viewers know it by this application extension. It
// belongs after the screen descriptor and before the first image.
void put_loop_forever(GifFileType* gif) {
  static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType loop[] = {1, 0, 0};  // sub-block 1, count 0: for ever
  check_gif(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif);
  check_gif(EGifPutExtensionBlock(gif, sizeof application, application), gif);
  check_gif(EGifPutExtensionBlock(gif, sizeof loop, loop), gif);
  check_gif(EGifPutExtensionTrailer(gif), gif);
}

// A graphics control block applies to the image that follows it, so this has to be called before
// each image descriptor.
void put_delay(GifFileType* gif, int hundredths) {
  GraphicsControlBlock control{};
  // Each frame covers the full canvas with opaque pixels, so the one before it needs no clearing.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = hundredths;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  check_gif(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension),
            gif);
}

}  // namespace

SheetLayout sheet_layout(const std::vector<SpriteObject>& objects, int columns, int scale) {
  SheetLayout layout;
  layout.scale = scale;
  // The maximum starts from the layout's default of 16 x 16, so cells are never smaller than that,
  // even with no objects.
  for (const SpriteObject& object : objects) {
    layout.cell_width = std::max(layout.cell_width, object.width);
    layout.cell_height = std::max(layout.cell_height, object.height);
  }
  // Counting an empty list as one object keeps columns and rows at 1 or more, which the divisions
  // by columns rely on.
  const int count = std::max<int>(1, static_cast<int>(objects.size()));
  // Takes the smallest square that holds all objects: 10 objects give 4 columns, and the rounding
  // up below makes 3 rows.
  if (columns <= 0) {
    columns = 1;
    while (columns * columns < count) ++columns;
  }
  // No more columns than objects: 20 asked for with 5 objects gives one row of 5.
  layout.columns = std::min(columns, count);
  layout.rows = (count + layout.columns - 1) / layout.columns;
  return layout;
}

IndexedImage sheet_image(const ObjectFile& file, const SheetLayout& layout,
                         std::optional<std::uint8_t> transparent) {
  const int cell_width = layout.cell_width * layout.scale;
  const int cell_height = layout.cell_height * layout.scale;
  IndexedImage image = blank_image(layout.columns * cell_width, layout.rows * cell_height,
                                   file.palette, transparent);
  for (std::size_t k = 0; k < file.objects.size(); ++k) {
    const int column = static_cast<int>(k) % layout.columns;
    const int row = static_cast<int>(k) / layout.columns;
    draw_object(image, file.objects[k], column * cell_width, row * cell_height, layout.scale);
  }
  return image;
}

IndexedImage object_image(const SpriteObject& object, const DacPalette& palette, int scale,
                          std::optional<std::uint8_t> transparent) {
  IndexedImage image =
      blank_image(object.width * scale, object.height * scale, palette, transparent);
  draw_object(image, object, 0, 0, scale);
  return image;
}

std::filesystem::path each_path(const std::filesystem::path& sheet, int number) {
  char suffix[16];
  // Three digits are a minimum: 7 gives -007 and 1000 gives -1000.
  std::snprintf(suffix, sizeof suffix, "-%03d", number);
  std::filesystem::path path = sheet;
  path.replace_filename(sheet.stem().string() + suffix + sheet.extension().string());
  return path;
}

int player_frames_per_object(int wait) {
  return 2 * (wait + 1) + 1;
}

std::vector<int> player_times(int frames, int wait, int units_a_second) {
  std::vector<int> times;
  const long per_object = player_frames_per_object(wait);
  // A display frame is 1/70 s.
  long previous = 0;
  for (int k = 1; k <= frames; ++k) {
    // Rounds the end of each object, not its length, so errors don't add up; 35 is half of 70. At
    // wait 5 an object takes 13 display frames, and in hundredths the ends are 19, 37 and 56, so
    // the times are 19, 18 and 19. Rounded singly they would be 19 each and run ahead of the
    // player.
    const long end = (k * per_object * units_a_second + 35) / 70;
    times.push_back(static_cast<int>(end - previous));
    previous = end;
  }
  return times;
}

std::vector<int> gif_delays(int frames, int wait) {
  return player_times(frames, wait, 100);
}

Bytes animation_gif(const ObjectFile& file, const GifFrames& frames) {
  int canvas_width = 0;
  int canvas_height = 0;
  for (int k = frames.first; k <= frames.last; ++k) {
    canvas_width = std::max(canvas_width, file.objects[static_cast<std::size_t>(k)].width);
    canvas_height = std::max(canvas_height, file.objects[static_cast<std::size_t>(k)].height);
  }
  canvas_width *= frames.scale;
  canvas_height *= frames.scale;
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append_gif_bytes, &error);
  if (gif == nullptr) throw std::runtime_error(std::string("giflib: ") + GifErrorString(error));
  // The extensions for looping and delays exist only in GIF89a, which true selects.
  EGifSetGifVersion(gif, true);
  ColorMapObject* colours = GifMakeMapObject(256, nullptr);
  const std::vector<Rgb> palette = palette_vector(file.palette);
  for (int k = 0; k < 256; ++k) {
    colours->Colors[k] = {palette[static_cast<std::size_t>(k)].red,
                          palette[static_cast<std::size_t>(k)].green,
                          palette[static_cast<std::size_t>(k)].blue};
  }
  const int screen = EGifPutScreenDesc(gif, canvas_width, canvas_height, 8, 0, colours);
  // giflib keeps its own copy of the map. Freeing ours before the status is checked means that it
  // doesn't leak when check_gif throws.
  GifFreeMapObject(colours);
  check_gif(screen, gif);
  put_loop_forever(gif);
  const std::vector<int> delays = gif_delays(frames.last - frames.first + 1, frames.wait);
  std::vector<GifPixelType> row(static_cast<std::size_t>(canvas_width));
  for (int k = frames.first; k <= frames.last; ++k) {
    const SpriteObject& object = file.objects[static_cast<std::size_t>(k)];
    put_delay(gif, delays[static_cast<std::size_t>(k - frames.first)]);
    check_gif(EGifPutImageDesc(gif, 0, 0, canvas_width, canvas_height, false, nullptr), gif);
    for (int y = 0; y < canvas_height; ++y) {
      // The row buffer is used again for every line, so it's cleared first; what an object smaller
      // than the canvas doesn't cover stays 0.
      std::fill(row.begin(), row.end(), GifPixelType{0});
      const int source_y = y / frames.scale;
      if (source_y < object.height) {
        for (int x = 0; x < object.width * frames.scale; ++x) {
          row[static_cast<std::size_t>(x)] =
              object.pixels[static_cast<std::size_t>(source_y * object.width + x / frames.scale)];
        }
      }
      check_gif(EGifPutLine(gif, row.data(), canvas_width), gif);
    }
  }
  // Closing writes the end of the GIF, so out is complete only after it. The error is thrown
  // directly because check_gif would close the file a second time.
  if (EGifCloseFile(gif, &error) != GIF_OK) {
    throw std::runtime_error(std::string("giflib: ") + GifErrorString(error));
  }
  return out;
}

}  // namespace cli
