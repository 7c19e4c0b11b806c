// vgasprite_pack: packs pictures into the formats that the program reads.
//
//   vgasprite_pack exit-picture OUT    writes our exit picture as a PCP stream to OUT
//   vgasprite_pack title-picture OUT   writes our title picture as a PCX file to OUT
//   vgasprite_pack title-table OUT     writes that file as the C++ table of src/data/
//   vgasprite_pack icon SIDE OUT.png   writes the program's icon, SIDE pixels square
//   vgasprite_pack icon-svg OUT.svg    writes the program's icon as an SVG
//   vgasprite_pack icon-table OUT.cpp  writes the window's icon as a C++ table
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/exit_artwork.h"
#include "artwork/icon_art.h"
#include "artwork/title_artwork.h"
#include "artwork/title_pcx.h"
#include "data/title_picture.h"
#include "pictures/exit_picture.h"
#include "pictures/pcp_packer.h"

namespace artwork {

namespace {

constexpr int status_done = 0;
constexpr int status_failed = 1;
constexpr int status_usage = 2;

bool write_file(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

// Start-up accepts dorn.pcp only when its first word is the mark, so a picture that
// begins otherwise must not be shipped.
int pack_exit_picture(const char* path) {
  const std::optional<std::vector<std::uint8_t>> stream =
      pictures::pack_pcp(exit_picture_artwork());
  if (!stream) {
    std::fprintf(stderr, "vgasprite_pack: the exit picture does not pack in place\n");
    return status_failed;
  }
  const auto mark = stream->size() < 2
                        ? std::uint16_t{0}
                        : static_cast<std::uint16_t>((*stream)[0] | ((*stream)[1] << 8));
  if (mark != pictures::exit_picture_mark) {
    std::fprintf(stderr,
                 "vgasprite_pack: the packed exit picture begins with 0x%04X, but "
                 "pictures::exit_picture_mark is 0x%04X\n",
                 mark, pictures::exit_picture_mark);
    return status_failed;
  }
  if (!write_file(path, *stream)) {
    std::fprintf(stderr, "vgasprite_pack: cannot write %s\n", path);
    return status_failed;
  }
  return status_done;
}

int write_or_fail(const char* path, const std::vector<std::uint8_t>& bytes) {
  if (write_file(path, bytes)) return status_done;
  std::fprintf(stderr, "vgasprite_pack: cannot write %s\n", path);
  return status_failed;
}

enum class TitleForm { pcx_file, table_source };

// The program keeps the title picture in a table of a fixed size, so artwork whose
// tightest coding is longer must not be shipped.
int pack_title_picture(const char* path, TitleForm form) {
  const std::vector<std::uint8_t> artwork = title_picture_artwork();
  const std::optional<std::vector<std::uint8_t>> pcx = encode_title_pcx(artwork);
  if (!pcx) {
    std::fprintf(stderr,
                 "vgasprite_pack: the title picture's pixels code to %d bytes at the least, "
                 "but the table has room for %d\n",
                 tightest_title_coding(artwork), data::title_data_bytes);
    return status_failed;
  }
  bool written = false;
  if (form == TitleForm::pcx_file) {
    written = write_file(path, *pcx);
  } else {
    const std::string source = title_table_source(*pcx);
    written = write_file(path, std::vector<std::uint8_t>(source.begin(), source.end()));
  }
  if (!written) {
    std::fprintf(stderr, "vgasprite_pack: cannot write %s\n", path);
    return status_failed;
  }
  return status_done;
}

}  // namespace

}  // namespace artwork

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (argc == 3 && command == "exit-picture") return artwork::pack_exit_picture(argv[2]);
  if (argc == 3 && command == "title-picture") {
    return artwork::pack_title_picture(argv[2], artwork::TitleForm::pcx_file);
  }
  if (argc == 3 && command == "title-table") {
    return artwork::pack_title_picture(argv[2], artwork::TitleForm::table_source);
  }
  if (argc == 4 && command == "icon") {
    const int side = std::atoi(argv[2]);
    if (side >= artwork::icon_pixels && side % artwork::icon_pixels == 0) {
      return artwork::write_or_fail(argv[3], artwork::icon_png(side));
    }
  }
  if (argc == 3 && command == "icon-svg") {
    const std::string svg = artwork::icon_svg();
    return artwork::write_or_fail(argv[2], std::vector<std::uint8_t>(svg.begin(), svg.end()));
  }
  if (argc == 3 && command == "icon-table") {
    const std::string source = artwork::icon_table_source();
    return artwork::write_or_fail(argv[2], std::vector<std::uint8_t>(source.begin(), source.end()));
  }
  std::fprintf(stderr,
               "usage: vgasprite_pack exit-picture OUT\n"
               "       vgasprite_pack title-picture OUT\n"
               "       vgasprite_pack title-table OUT\n"
               "       vgasprite_pack icon SIDE OUT.png\n"
               "       vgasprite_pack icon-svg OUT.svg\n"
               "       vgasprite_pack icon-table OUT.cpp\n");
  return artwork::status_usage;
}
