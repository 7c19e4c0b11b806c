// The objects of a Z4 file as the command line works with them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/colours.h"
#include "cli/tool_files.h"
#include "files/object_file.h"

namespace cli {

struct SpriteObject {
  int size_index = 1;
  int width = 16;
  int height = 16;
  std::vector<std::uint8_t> pixels;  // width x height, row by row
};

struct ObjectFile {
  std::vector<SpriteObject> objects;
  int highlighted = 0;
  int bytes_used = 0;
  int spare_word = 0;
  DacPalette palette{};
};

// Why LOAD would refuse the bytes, as a sentence; empty for a file that it loads.
std::string object_file_fault_text(const files::ObjectFileCheck& check);

// The objects of a file that LOAD takes; a Failure with the reason otherwise.
ObjectFile read_object_file(const Bytes& bytes, const std::filesystem::path& name);

// The file SAVE would write for these objects, highlighted object 0 and spare word 0.
Bytes object_file_bytes(const std::vector<SpriteObject>& objects, const DacPalette& palette);

// The most objects of this size that a Z4 file holds: records are added only while the
// bytes used are at most 40,000.
int objects_that_fit(int size_index);

// The size index of a width and height, 0 when it is none of the nine.
int size_index_of(int width, int height);

}  // namespace cli
