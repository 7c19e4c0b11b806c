/*
 * Converts 320 x 200 pictures between indexed images in memory, packed PCP streams and PCX files,
 * and words the reasons for a refusal. PNG input passes through screen_picture_of_png, which
 * checks the size and brings the palette to 256 entries; pcp_of_picture and pcx_of_picture rely on
 * both without checking them again. The PCP and PCX readers go the other way and copy pixels and
 * palette out of a temporary buffer. check_pcp and pcp_fault_text work as a pair: one gathers
 * results, the other turns them into a sentence.
 */
#include "cli/picture_files.h"

#include <algorithm>
#include <map>
#include <memory>

#include "files/pcx_writer.h"
#include "pictures/pcp_packer.h"

namespace cli {

namespace {

constexpr int picture_width = 320;
constexpr int picture_height = 200;
constexpr std::size_t most_colours = 256;

// A true-colour picture as indices into a palette of its own colours, in the order they
// first appear; its alpha is left aside. A Failure that names the number of colours when
// there are more than a palette holds.
void index_by_own_colours(const PngImage& read, IndexedImage& image,
                          const std::filesystem::path& name) {
  std::map<std::uint32_t, std::size_t> indices;
  for (const PngImage::Rgba& pixel : read.rgba) {
    const auto key = static_cast<std::uint32_t>(pixel.red << 16 | pixel.green << 8 | pixel.blue);
    // The size is taken before the insertion, so a new colour gets the next free index and a known
    // one keeps its own: red, blue, red gives 0, 1, 0.
    const auto [found, added] = indices.emplace(key, indices.size());
    // Beyond 256 colours the palette stops but the map keeps growing, so that the message can give
    // the full number. Indices above 255 are cut to eight bits below, and the Failure keeps such a
    // picture from being returned.
    if (added && found->second < most_colours) {
      image.palette.push_back({pixel.red, pixel.green, pixel.blue});
    }
    image.pixels.push_back(static_cast<std::uint8_t>(found->second));
  }
  if (indices.size() > most_colours) {
    throw Failure(name, "a true-colour picture of " + std::to_string(indices.size()) +
                            " colours; a palette holds at most 256");
  }
}

}  // namespace

// Unpacks twice, once within the work area and once into a separate buffer. A stream that
// completes apart but not in place fails through the overlap of its input and output, and the two
// results together let pcp_fault_text say so.
PcpCheck check_pcp(const Bytes& stream) {
  PcpCheck check;
  const auto work_area = std::make_unique<pictures::PcpWorkArea>();
  const pictures::UnpackResult in_place = pictures::unpack_pcp_stream(stream, *work_area);
  check.in_place = in_place.status;
  check.bytes_written = in_place.bytes_written;
  std::array<std::uint8_t, pictures::pcp_unpacked_bytes> apart{};
  check.apart = pictures::unpack_pcp_apart(stream, apart).status;
  return check;
}

std::string pcp_fault_text(const PcpCheck& check, std::size_t stream_bytes) {
  using pictures::Unpacked;
  if (check.in_place == Unpacked::complete) return {};
  // The order decides the text: length is reported before the result of the separate run is looked
  // at, so an overlong stream is called too long even if it unpacks apart.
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
    // check_pcp unpacks the stream again to find the reason, a cost paid on failure alone.
    throw Failure(name, pcp_fault_text(check_pcp(stream), stream.size()));
  }
  IndexedImage image;
  image.width = picture_width;
  image.height = picture_height;
  image.pixels.assign(work_area->begin(), work_area->begin() + pictures::pcp_pixel_bytes);
  for (std::size_t k = 0; k < 256; ++k) {
    // The palette follows the pixels directly, three bytes an entry, so entry 255 starts 765 bytes
    // after them.
    const std::uint8_t* entry = work_area->data() + pictures::pcp_pixel_bytes + 3 * k;
    image.palette.push_back({entry[0], entry[1], entry[2]});
  }
  return image;
}

IndexedImage screen_picture_of_png(const Bytes& png, const std::filesystem::path& name) {
  const PngImage read = decode_png(png, name);
  if (read.width != picture_width || read.height != picture_height) {
    throw Failure(name, "a picture of " + std::to_string(read.width) + " x " +
                            std::to_string(read.height) + "; it must be 320 x 200");
  }
  IndexedImage image;
  image.width = picture_width;
  image.height = picture_height;
  if (read.indexed) {
    image.pixels = read.indices;
    image.palette = read.palette;
  } else {
    index_by_own_colours(read, image, name);
  }
  // An indexed PNG may bring fewer than 256 entries. pcx_of_picture reads up to entry 255 and
  // pcp_of_picture packs whatever entries there are, so both need the full length.
  image.palette.resize(most_colours);
  return image;
}

Bytes pcp_of_png(const Bytes& png, const std::filesystem::path& name) {
  return pcp_of_picture(screen_picture_of_png(png, name), name);
}

Bytes pcp_of_picture(const IndexedImage& image, const std::filesystem::path& name) {
  // Rebuilds the layout that picture_of_pcp takes apart: 64000 pixels, then 768 palette bytes,
  // 64768 in all.
  Bytes unpacked = image.pixels;
  for (const Rgb& colour : image.palette) {
    unpacked.push_back(colour.red);
    unpacked.push_back(colour.green);
    unpacked.push_back(colour.blue);
  }
  std::optional<std::vector<std::uint8_t>> stream = pictures::pack_pcp(unpacked);
  if (!stream) throw Failure(name, "packs too poorly to unpack in place as a PCP picture");
  return std::move(*stream);
}

std::string pcx_fault_text(files::PcxProblem problem) {
  switch (problem) {
    case files::PcxProblem::none:
      return {};
    case files::PcxProblem::not_pcx:
      return "not a PCX file";
    case files::PcxProblem::not_320x200:
      return "not a PCX picture of 320 x 200 in one plane of 8 bits";
    case files::PcxProblem::no_palette:
      return "no 256-colour palette at the end of the PCX file";
    case files::PcxProblem::damaged:
      return "damaged PCX picture: its image data does not give exactly 64000 pixels";
  }
  // Reached for a value outside the enumeration, as each named problem returns above.
  return "damaged PCX picture";
}

IndexedImage picture_of_pcx(const Bytes& pcx, const std::filesystem::path& name) {
  const auto picture = std::make_unique<files::PcxPicture>();
  const files::PcxProblem problem = files::decode_pcx_file(pcx, *picture);
  if (problem != files::PcxProblem::none) throw Failure(name, pcx_fault_text(problem));
  IndexedImage image;
  image.width = picture_width;
  image.height = picture_height;
  image.pixels.assign(picture->pixels.begin(), picture->pixels.end());
  for (std::size_t k = 0; k < 256; ++k) {
    image.palette.push_back(
        {picture->palette[3 * k], picture->palette[3 * k + 1], picture->palette[3 * k + 2]});
  }
  return image;
}

Bytes pcx_of_png(const Bytes& png, const std::filesystem::path& name) {
  return pcx_of_picture(screen_picture_of_png(png, name));
}

Bytes pcx_of_picture(const IndexedImage& image) {
  std::array<std::uint8_t, files::pcx_palette_bytes> palette{};
  // The image must have all 256 entries, since the loop does not look at the palette's length.
  for (std::size_t k = 0; k < 256; ++k) {
    palette[3 * k] = image.palette[k].red;
    palette[3 * k + 1] = image.palette[k].green;
    palette[3 * k + 2] = image.palette[k].blue;
  }
  // The pixels are handed over as a pointer with a fixed count, so image.pixels must hold at least
  // pcx_pixel_count bytes.
  return files::encode_pcx_file(files::PcxPixels(image.pixels.data(), files::pcx_pixel_count),
                                palette);
}

}  // namespace cli
