// Golden screens: the picture a user sees now, compared pixel for pixel with a
// reference PNG in tests/fixtures/golden.
//
//   EXPECT_TRUE(testing_support::screen_matches("editor_after_start"));
//
// The picture is rendered as the monitor shows it: video memory through the DAC, with
// the mouse pointer drawn over it while the pointer is shown, so a reference also holds
// the pointer's shape, its place and whether the program left it shown.
//
// A missing reference is written from the screen and the check fails, saying so: a
// reference passes forever once it is there, so look at it before it is kept. On a
// mismatch the screen goes to NAME-ACTUAL.png beside the reference (the git ignore list
// leaves those out), and the failure names the count and the first differing pixels.
// A match removes an ACTUAL picture left from an earlier run.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/video.h"

namespace testing_support {

// Whether the pointer's image is part of the picture. Hidden renders the screen as if
// the pointer were hidden, for pictures whose pointer place is of no interest.
enum class PointerInPicture { as_shown, hidden };

// The screen as 0xAARRGGBB, row by row.
using ScreenPicture = std::array<std::uint32_t, platform::screen_bytes>;

ScreenPicture render_picture(PointerInPicture pointer = PointerInPicture::as_shown);

// A PNG of the screen's size decoded to the same form, or nothing when the file is
// missing or no such PNG; the problem says which.
std::optional<ScreenPicture> read_picture(const std::filesystem::path& path, std::string& problem);

// tests/fixtures/golden/NAME.png.
std::filesystem::path golden_reference_path(std::string_view name);
// Beside the reference: its stem with "-ACTUAL.png".
std::filesystem::path actual_path_for(const std::filesystem::path& reference);

// Compares the picture with the reference file, writing it or the ACTUAL picture as
// described above.
::testing::AssertionResult picture_matches_reference(const std::filesystem::path& reference,
                                                     const ScreenPicture& picture);

// Renders the screen and compares it with the reference of the name (letters, digits,
// "_" and "-").
::testing::AssertionResult screen_matches(std::string_view name,
                                          PointerInPicture pointer = PointerInPicture::as_shown);

}  // namespace testing_support
