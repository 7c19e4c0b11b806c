// Golden screens: rendering, reading and writing the references, comparing.
#include "support/golden.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "support/screen_checks.h"

namespace testing_support {

namespace {

// Both extents come from the platform, so a reference must have exactly the screen's size; width
// also turns a pixel index back into x and y.
constexpr int width = platform::screen_width;
constexpr int height = platform::screen_height;

// Names become file names, so they keep to a safe set of characters.
bool valid_name(std::string_view name) {
  // The empty name needs its own test, since all_of holds for an empty range. With no dot or slash
  // allowed, a name cannot lead out of the golden folder.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    // isalnum is undefined for negative values, which a plain char above 127 may be, hence the
    // cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// Pixels are compared as whole 32-bit values, so the alpha byte is filled in as well: 0x12, 0x34,
// 0x56 gives 0xFF123456.
std::uint32_t opaque(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return 0xFF000000u | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

// The mask drops the alpha byte, so 0xFF00AA10 prints as "#00AA10".
std::string rgb_text(std::uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFFu));
  return text;
}

}  // namespace

// The problem is set only on failure and is worded to follow "reference PATH " in the caller's
// message.
std::optional<ScreenPicture> read_picture(const std::filesystem::path& path, std::string& problem) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    problem = std::string("cannot be read as PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  // Checked before decoding, because the copy loop below takes its pixel count from the screen and
  // not from the file.
  if (image.width != width || image.height != height) {
    problem = "is " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", not " +
              std::to_string(width) + "x" + std::to_string(height);
    png_image_free(&image);
    return std::nullopt;
  }
  // Set before the buffer is sized: PNG_IMAGE_SIZE depends on the format, and libpng converts
  // whatever the file holds to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, so pixel i starts at byte 3 * i.
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    problem = std::string("cannot be decoded: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  ScreenPicture picture{};
  for (std::size_t i = 0; i < picture.size(); ++i) {
    picture[i] = opaque(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  }
  return picture;
}

ScreenPicture render_picture(PointerInPicture pointer) {
  ScreenPicture picture{};
  platform::MouseDriver& mouse = platform::machine().mouse;
  // The counter belongs to the running program, so it is put back after rendering; a test that
  // later checks it sees no trace of the picture.
  const int show_counter = mouse.show_counter;
  if (pointer == PointerInPicture::hidden) mouse.show_counter = -1;
  platform::render_screen(picture);
  mouse.show_counter = show_counter;
  return picture;
}

std::filesystem::path golden_reference_path(std::string_view name) {
  return std::filesystem::path(VGASPRITE_FIXTURES) / "golden" / (std::string(name) + ".png");
}

// golden/menu.png becomes golden/menu-ACTUAL.png.
std::filesystem::path actual_path_for(const std::filesystem::path& reference) {
  return reference.parent_path() / (reference.stem().string() + "-ACTUAL.png");
}

::testing::AssertionResult picture_matches_reference(const std::filesystem::path& reference_path,
                                                     const ScreenPicture& picture) {
  const std::filesystem::path actual_path = actual_path_for(reference_path);
  std::error_code error;

  if (!std::filesystem::exists(reference_path, error)) {
    // An error here is not looked at, as the write that follows then fails and is reported.
    std::filesystem::create_directories(reference_path.parent_path(), error);
    if (!host::write_picture_png(reference_path.c_str(), picture)) {
      return ::testing::AssertionFailure()
             << "no reference " << reference_path << ", and it cannot be written";
    }
    return ::testing::AssertionFailure()
           << "no reference " << reference_path
           << " yet: written from this screen; look at it, then run again";
  }

  std::string problem;
  const std::optional<ScreenPicture> reference = read_picture(reference_path, problem);
  if (!reference) {
    return ::testing::AssertionFailure() << "reference " << reference_path << " " << problem;
  }

  std::size_t differing = 0;
  std::string listed;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == (*reference)[i]) continue;
    // Differences past the limit are still counted but not listed: 10 of them give 8 entries and
    // "(and 2 more)".
    if (++differing > listed_differences) continue;
    // With rows of 320 pixels, index 6405 is x 5, y 20.
    listed += (differing == 1 ? "" : "; ") + std::string("x ") + std::to_string(i % width) +
              ", y " + std::to_string(i / width) + ": " + rgb_text(picture[i]) + " instead of " +
              rgb_text((*reference)[i]);
  }
  if (differing == 0) {
    // Having no such file is no error for remove, so a first match passes too.
    std::filesystem::remove(actual_path, error);
    return ::testing::AssertionSuccess();
  }

  const bool written = host::write_picture_png(actual_path.c_str(), picture);
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  result << "screen differs from " << reference_path << " in " << differing
         << " pixels; the first at " << listed;
  if (differing > listed_differences) {
    result << " (and " << differing - listed_differences << " more)";
  }
  return result << "; "
                << (written ? "the screen is in " + actual_path.string()
                            : "and " + actual_path.string() + " cannot be written");
}

::testing::AssertionResult screen_matches(std::string_view name, PointerInPicture pointer) {
  // Tested before the path is built, so a refused name neither reads nor creates a file.
  if (!valid_name(name)) {
    return ::testing::AssertionFailure() << "golden name '" << name << "' is not a plain file name";
  }
  return picture_matches_reference(golden_reference_path(name), render_picture(pointer));
}

}  // namespace testing_support
