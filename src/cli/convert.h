// vgasprite convert IN OUT: one file into another format, chosen by the extensions.
#pragma once

#include <filesystem>

#include "cli/palette_formats.h"

namespace cli {

struct ConvertOptions {
  bool jasc = false;  // a .pal output as JASC-PAL text instead of the raw 768 bytes
  bool riff = false;  // a .pal output as a Microsoft RIFF palette
  RawDepth depth = RawDepth::by_content;  // how a raw palette input is read
};

// Throws UsageError for a pair of extensions it does not convert, Failure for a file.
void convert_file(const std::filesystem::path& in, const std::filesystem::path& out,
                  const ConvertOptions& options);

}  // namespace cli
