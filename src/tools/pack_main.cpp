// vgasprite_pack: packs pictures into the formats that the program reads.
//
//   vgasprite_pack exit-picture OUT   writes our exit picture as a PCP stream to OUT
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "pictures/exit_picture.h"
#include "pictures/pcp_packer.h"
#include "tools/exit_artwork.h"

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

}  // namespace

}  // namespace tools

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "exit-picture") {
    return tools::pack_exit_picture(argv[2]);
  }
  std::fprintf(stderr, "usage: vgasprite_pack exit-picture OUT\n");
  return tools::status_usage;
}
