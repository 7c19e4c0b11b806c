// vgasprite convert IN OUT: one file into another format, chosen by the extensions.
#pragma once

#include <filesystem>

namespace cli {

struct ConvertOptions {
  bool jasc = false;  // a .pal output as JASC-PAL text instead of the raw 768 bytes
};

// Throws UsageError for a pair of extensions it does not convert, Failure for a file.
void convert_file(const std::filesystem::path& in, const std::filesystem::path& out,
                  const ConvertOptions& options);

}  // namespace cli
