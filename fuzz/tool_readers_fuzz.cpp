// Feeds arbitrary bytes to the command line's readers of the program's own files: the
// Z4 reader of export, the PCX and PCP readers of convert, and `info` on each.
//
// The first byte picks the kind of file, the rest is the file. A reader refuses
// exactly what the program itself would refuse (LOAD a Z4 file, F8 a PCX file, the
// exit screen a PCP stream), with a Failure that names the file; what it takes has the
// shape of its kind and comes back the same through our own writer. `info` refuses
// what the reader refuses and describes the rest in lines that end in a newline.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "cli/file_info.h"
#include "cli/object_sheet.h"
#include "cli/picture_files.h"
#include "cli/png_file.h"
#include "cli/tool_files.h"
#include "core/sizes.h"
#include "files/object_file.h"
#include "files/pcx_reader.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::check;

void write_file(const std::filesystem::path& path, const cli::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// info on the bytes under this name: refused exactly when the reader refused them.
void check_info(const std::filesystem::path& name, const cli::Bytes& bytes, bool taken) {
  write_file(name, bytes);
  std::string text;
  bool described = false;
  try {
    text = cli::describe_file(name);
    described = true;
  } catch (const cli::Failure& failure) {
    check(failure.file() == name, "info names the file it refuses");
  }
  std::error_code error;
  std::filesystem::remove(name, error);
  // A file that is a PNG is described as a picture, whatever its name.
  if (cli::is_png(bytes)) return;
  check(described == taken, "info refuses only what the reader refuses");
  if (!described) return;
  check(text.rfind(name.string() + ": ", 0) == 0, "info names the file");
  check(text.back() == '\n', "info ends its lines");
}

bool same_objects(const cli::ObjectFile& a, const cli::ObjectFile& b) {
  if (a.objects.size() != b.objects.size() || a.palette != b.palette) return false;
  for (std::size_t k = 0; k < a.objects.size(); ++k) {
    const cli::SpriteObject& x = a.objects[k];
    const cli::SpriteObject& y = b.objects[k];
    if (x.size_index != y.size_index || x.pixels != y.pixels) return false;
  }
  return true;
}

void check_object_file(const cli::Bytes& bytes) {
  const std::filesystem::path name = "fuzz.z4";
  cli::ObjectFile file;
  bool taken = false;
  try {
    file = cli::read_object_file(bytes, name);
    taken = true;
  } catch (const cli::Failure& failure) {
    check(failure.file() == name, "the failure names the file");
  }
  check(taken == files::object_file_valid(bytes), "export reads what LOAD takes");
  if (taken) {
    for (const cli::SpriteObject& object : file.objects) {
      const core::ObjectSize size = core::object_size(object.size_index);
      check(object.width == size.width && object.height == size.height, "the object's size");
      check(object.pixels.size() == static_cast<std::size_t>(size.width * size.height),
            "one value a pixel");
    }
    const cli::Bytes written = cli::object_file_bytes(file.objects, file.palette);
    check(files::object_file_valid(written), "LOAD takes what the command line writes");
    check(same_objects(cli::read_object_file(written, name), file),
          "written and read again, the objects are the same");
  }
  check_info(name, bytes, taken);
}

void check_pcx(const cli::Bytes& bytes) {
  const std::filesystem::path name = "fuzz.pcx";
  cli::IndexedImage image;
  bool taken = false;
  try {
    image = cli::picture_of_pcx(bytes, name);
    taken = true;
  } catch (const cli::Failure& failure) {
    check(failure.file() == name, "the failure names the file");
  }
  check(taken == (files::check_pcx_file(bytes) == files::PcxProblem::none),
        "convert reads what F8 takes");
  if (taken) {
    check(image.width == 320 && image.height == 200 && image.pixels.size() == 64000,
          "a picture of 320 x 200");
    check(image.palette.size() == 256, "a palette of 256");
    auto decoded = std::make_unique<files::PcxPicture>();
    check(files::decode_pcx_file(bytes, *decoded) == files::PcxProblem::none, "decodes");
    check(std::equal(image.pixels.begin(), image.pixels.end(), decoded->pixels.begin()),
          "the pixels are the file's");
    const cli::Bytes written = cli::pcx_of_picture(image);
    const cli::IndexedImage again = cli::picture_of_pcx(written, name);
    check(again.pixels == image.pixels && again.palette == image.palette,
          "written and read again, the picture is the same");
  }
  check_info(name, bytes, taken);
}

void check_pcp(const cli::Bytes& bytes) {
  const std::filesystem::path name = "fuzz.pcp";
  cli::IndexedImage image;
  bool taken = false;
  try {
    image = cli::picture_of_pcp(bytes, name);
    taken = true;
  } catch (const cli::Failure& failure) {
    check(failure.file() == name, "the failure names the file");
  }
  check(taken == (cli::check_pcp(bytes).in_place == pictures::Unpacked::complete),
        "convert reads what the exit screen shows");
  if (taken) {
    check(image.width == 320 && image.height == 200 && image.pixels.size() == 64000,
          "a picture of 320 x 200");
    check(image.palette.size() == 256, "a palette of 256");
    try {
      const cli::Bytes packed = cli::pcp_of_picture(image, name);
      const cli::IndexedImage again = cli::picture_of_pcp(packed, name);
      check(again.pixels == image.pixels && again.palette == image.palette,
            "packed and unpacked again, the picture is the same");
    } catch (const cli::Failure&) {
      // A picture may pack too poorly to unpack in place; the packer says so.
    }
  }
  check_info(name, bytes, taken);
}

}  // namespace

// Once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_private_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const cli::Bytes bytes(data + 1, data + size);
  switch (data[0] % 3) {
    case 0:
      check_object_file(bytes);
      break;
    case 1:
      check_pcx(bytes);
      break;
    default:
      check_pcp(bytes);
      break;
  }
  return 0;
}
