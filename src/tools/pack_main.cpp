// vgasprite_pack: packs pictures into the formats that the program reads.
//
//   vgasprite_pack exit-picture OUT   writes our exit picture as a PCP stream to OUT
//   vgasprite_pack icon SIDE OUT.png  writes the program's icon, SIDE pixels square
//   vgasprite_pack icon-svg OUT.svg   writes the program's icon as an SVG
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/exit_picture.h"
#include "pictures/pcp_packer.h"
#include "tools/exit_artwork.h"
#include "tools/icon_art.h"

namespace tools {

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

}  // namespace

}  // namespace tools

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (argc == 3 && command == "exit-picture") return tools::pack_exit_picture(argv[2]);
  if (argc == 4 && command == "icon") {
    const int side = std::atoi(argv[2]);
    if (side >= tools::icon_pixels && side % tools::icon_pixels == 0) {
      return tools::write_or_fail(argv[3], tools::icon_png(side));
    }
  }
  if (argc == 3 && command == "icon-svg") {
    const std::string svg = tools::icon_svg();
    return tools::write_or_fail(argv[2], std::vector<std::uint8_t>(svg.begin(), svg.end()));
  }
  std::fprintf(stderr,
               "usage: vgasprite_pack exit-picture OUT | icon SIDE OUT.png | icon-svg OUT.svg\n");
  return tools::status_usage;
}
