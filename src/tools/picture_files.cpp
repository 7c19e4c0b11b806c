/*
 * Converts between PCP streams and indexed 320 x 200 pictures, and explains why a stream fails to
 * unpack. Reading a PCP unpacks it in place and, only on failure, unpacks it again two ways to
 * word the reason. Writing goes from PNG through a checked screen picture to pixels followed by
 * palette, which are then packed. Input that can't be converted ends in a Failure carrying the
 * file's name.
 */
#include "tools/picture_files.h"

#include <algorithm>
#include <memory>

#include "pictures/pcp_packer.h"

namespace tools {

namespace {

constexpr int picture_width = 320;
constexpr int picture_height = 200;

}  // namespace

PcpCheck check_pcp(const Bytes& stream) {
  PcpCheck check;
  const auto work_area = std::make_unique<pictures::PcpWorkArea>();
  const pictures::UnpackResult in_place = pictures::unpack_pcp_stream(stream, *work_area);
  check.in_place = in_place.status;
  check.bytes_written = in_place.bytes_written;
  // A separate output buffer can't overwrite the input, so comparing both results tells an overlap
  // from a bad stream.
  std::array<std::uint8_t, pictures::pcp_unpacked_bytes> apart{};
  check.apart = pictures::unpack_pcp_apart(stream, apart).status;
  return check;
}

// Returns an empty text for a stream that unpacks in place. The order matters: length is tested
// first, and the overlap message needs the in-place failure already established.
std::string pcp_fault_text(const PcpCheck& check, std::size_t stream_bytes) {
  using pictures::Unpacked;
  if (check.in_place == Unpacked::complete) return {};
  if (stream_bytes > pictures::pcp_stream_end) {
    return "too long for a PCP picture (" + std::to_string(stream_bytes) + " bytes; at most 64800)";
  }
  if (check.apart == Unpacked::complete) {
    return "does not unpack in place: its output would overwrite input not yet read";
  }
  if (check.apart == Unpacked::incomplete) {
    return "incomplete PCP picture: it unpacks to " + std::to_string(check.bytes_written) +
           " of 64768 bytes";
  }
  return "damaged PCP picture: a code reaches outside the picture";
}

IndexedImage picture_of_pcp(const Bytes& stream, const std::filesystem::path& name) {
  const auto work_area = std::make_unique<pictures::PcpWorkArea>();
  const pictures::UnpackResult result = pictures::unpack_pcp_stream(stream, *work_area);
  if (result.status != pictures::Unpacked::complete) {
    throw Failure(name, pcp_fault_text(check_pcp(stream), stream.size()));
  }
  IndexedImage image;
  image.width = picture_width;
  image.height = picture_height;
  image.pixels.assign(work_area->begin(), work_area->begin() + pictures::pcp_pixel_bytes);
  for (std::size_t k = 0; k < 256; ++k) {
    // The palette follows the pixels, three bytes a colour: colour 2 starts 6 bytes after the last
    // pixel.
    const std::uint8_t* entry = work_area->data() + pictures::pcp_pixel_bytes + 3 * k;
    image.palette.push_back({entry[0], entry[1], entry[2]});
  }
  return image;
}

IndexedImage screen_picture_of_png(const Bytes& png, const std::filesystem::path& name) {
  const PngImage read = decode_indexed_png(png, name);
  if (read.width != picture_width || read.height != picture_height) {
    throw Failure(name, "a picture of " + std::to_string(read.width) + " x " +
                            std::to_string(read.height) + "; it must be 320 x 200");
  }
  IndexedImage image;
  image.width = picture_width;
  image.height = picture_height;
  image.pixels = read.indices;
  image.palette = read.palette;
  // Pads a short palette, so a 16-colour PNG gains 240 entries and pcp_of_png appends 256 * 3 =
  // 768 bytes.
  image.palette.resize(256);
  return image;
}

Bytes pcp_of_png(const Bytes& png, const std::filesystem::path& name) {
  const IndexedImage image = screen_picture_of_png(png, name);
  Bytes unpacked = image.pixels;
  for (const Rgb& colour : image.palette) {
    unpacked.push_back(colour.red);
    unpacked.push_back(colour.green);
    unpacked.push_back(colour.blue);
  }
  std::optional<std::vector<std::uint8_t>> stream = pictures::pack_pcp(unpacked);
  if (!stream) throw Failure(name, "packs too poorly to unpack in place as a PCP picture");
  // The move hands over the vector inside the optional, which would otherwise be copied.
  return std::move(*stream);
}

}  // namespace tools
