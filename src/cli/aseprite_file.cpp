/*
 * Converts between sprite objects and Aseprite files, in both directions. Writing builds the
 * chunks of a frame in a buffer of their own and puts the frame header, which needs their size and
 * count, in front of them; the file size is patched in last. Reading takes two passes: the first
 * walks header, frames and chunks and notes layers, palette and the place of the cel pixels, the
 * second unpacks the cels and flattens them frame by frame. Both passes need the same file bytes,
 * because a cel keeps only an offset into them. Damaged input ends in a Failure that names the
 * file.
 */
#include "cli/aseprite_file.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace cli {

namespace {

constexpr std::uint16_t file_magic = 0xA5E0;
constexpr std::uint16_t frame_magic = 0xF1FA;
constexpr std::size_t header_bytes = 128;
constexpr std::size_t frame_header_bytes = 16;
constexpr std::size_t chunk_header_bytes = 6;

constexpr std::uint16_t old_palette_chunk = 0x0004;
constexpr std::uint16_t old_palette_6_bit_chunk = 0x0011;
constexpr std::uint16_t layer_chunk = 0x2004;
constexpr std::uint16_t cel_chunk = 0x2005;
constexpr std::uint16_t colour_profile_chunk = 0x2007;
constexpr std::uint16_t tags_chunk = 0x2018;
constexpr std::uint16_t palette_chunk = 0x2019;

constexpr std::uint32_t opacity_valid = 1;  // header flag: layer opacity means something
constexpr std::uint16_t layer_visible = 1;
constexpr std::uint16_t layer_editable = 2;
constexpr std::uint16_t layer_background = 8;

enum LayerType : std::uint16_t { image_layer = 0, group_layer = 1, tilemap_layer = 2 };
enum CelType : std::uint16_t { raw_cel = 0, linked_cel = 1, compressed_cel = 2, tilemap_cel = 3 };

// The most pixels of all frames together, and of one cel, that we read.
constexpr std::size_t most_frame_pixels = std::size_t{16} << 20;
constexpr std::size_t most_cel_pixels = std::size_t{16} << 20;

// ---- Writing ---------------------------------------------------------------------------

class Writer {
 public:
  void byte(unsigned value) { out_.push_back(static_cast<std::uint8_t>(value)); }
  // Low byte first, as in the whole format: 0xA5E0 goes out as E0 A5. Bits above the sixteenth are
  // dropped.
  void word(unsigned value) {
    byte(value & 0xFF);
    byte((value >> 8) & 0xFF);
  }
  void dword(std::uint32_t value) {
    word(value & 0xFFFF);
    word(value >> 16);
  }
  void zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }
  // A 16-bit length and then the characters, with no zero at the end; Reader::skip_string relies
  // on the same layout.
  void string(const std::string& text) {
    word(static_cast<unsigned>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
  }
  void bytes(const Bytes& data) { out_.insert(out_.end(), data.begin(), data.end()); }
  void rgb(const Rgb& colour) {
    byte(colour.red);
    byte(colour.green);
    byte(colour.blue);
  }
  // Overwrites four bytes that were written before, low byte first; the buffer does not grow, so
  // at + 4 must not exceed size().
  void dword_at(std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) out_[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
  }
  std::size_t size() const { return out_.size(); }
  Bytes& out() { return out_; }

 private:
  Bytes out_;
};

// A chunk: its size (header included), its type, its data.
void put_chunk(Writer& frame, std::uint16_t type, Writer& data) {
  // The size counts its own six header bytes, because a reader adds it to the start of the chunk
  // to find the next one.
  frame.dword(static_cast<std::uint32_t>(chunk_header_bytes + data.size()));
  frame.word(type);
  frame.bytes(data.out());
}

Bytes deflated(const Bytes& raw) {
  // compressBound gives the room for the worst case. compress2 then replaces the length by the
  // bytes it really used, and the buffer is cut to that.
  uLongf length = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(length);
  if (compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    throw std::runtime_error("zlib could not compress a frame");
  }
  out.resize(length);
  return out;
}

void put_colour_profile(Writer& frame) {
  Writer data;
  data.word(1);  // sRGB
  data.word(0);
  data.dword(0);  // gamma, unused without its flag
  data.zeros(8);
  put_chunk(frame, colour_profile_chunk, data);
}

// Both palette chunks: the old one for readers that know no other.
void put_palettes(Writer& frame, const DacPalette& palette) {
  const std::vector<Rgb> colours = palette_vector(palette);
  Writer old;
  old.word(1);  // one packet
  old.byte(0);  // nothing skipped
  // 256 does not fit in a byte, so 0 stands for it; read_old_palette turns it back.
  old.byte(0);  // 256 colours
  for (const Rgb& colour : colours) old.rgb(colour);
  put_chunk(frame, old_palette_chunk, old);
  Writer data;
  // The number of colours, then the first and the last entry that follow.
  data.dword(256);
  data.dword(0);
  data.dword(255);
  data.zeros(8);
  for (const Rgb& colour : colours) {
    data.word(0);  // no name
    data.rgb(colour);
    data.byte(255);
  }
  put_chunk(frame, palette_chunk, data);
}

void put_layer(Writer& frame, int width, int height, bool opaque) {
  Writer data;
  // On a background layer index 0 is a colour like the others; without that flag it is
  // see-through, as the header names 0 as the transparent index.
  data.word(layer_visible | layer_editable | (opaque ? layer_background : 0));
  data.word(image_layer);
  data.word(0);  // child level
  data.word(static_cast<unsigned>(width));
  data.word(static_cast<unsigned>(height));
  data.word(0);    // normal blending
  data.byte(255);  // opacity
  data.zeros(3);
  data.string(opaque ? "Background" : "Objects");
  put_chunk(frame, layer_chunk, data);
}

void put_tags(Writer& frame, const std::vector<SheetTag>& tags) {
  Writer data;
  data.word(static_cast<unsigned>(tags.size()));
  data.zeros(8);
  for (const SheetTag& tag : tags) {
    // First and last are frame numbers, and both belong to the tag.
    data.word(static_cast<unsigned>(tag.first));
    data.word(static_cast<unsigned>(tag.last));
    data.byte(static_cast<unsigned>(tag.direction));  // forward 0, reverse 1, pingpong 2
    data.word(0);                                     // repeat for ever
    data.zeros(6);
    data.zeros(3);  // the colour of older versions
    data.byte(0);
    data.string(tag.name);
  }
  put_chunk(frame, tags_chunk, data);
}

// The object at the top left of a canvas-sized cel, colour 0 around it.
void put_cel(Writer& frame, const SpriteObject& object, int width, int height) {
  // The canvas must be at least as large as the object in both directions; aseprite_file passes
  // the maxima over all objects. Rows are copied one by one because the strides differ: with an
  // object 3 wide on a canvas 4 wide, row 1 moves from offset 3 to offset 4.
  Bytes pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < object.height; ++y) {
    std::copy_n(object.pixels.begin() + static_cast<std::ptrdiff_t>(y * object.width), object.width,
                pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
  }
  Writer data;
  data.word(0);  // layer
  data.word(0);  // x
  data.word(0);  // y
  data.byte(255);
  data.word(compressed_cel);
  data.word(0);  // z-index
  data.zeros(5);
  data.word(static_cast<unsigned>(width));
  data.word(static_cast<unsigned>(height));
  // No length is stored for the packed pixels: they run to the end of the chunk, so they have to
  // come last.
  data.bytes(deflated(pixels));
  put_chunk(frame, cel_chunk, data);
}

void put_frame(Writer& file, Writer& chunks, int chunk_count, int duration) {
  file.dword(static_cast<std::uint32_t>(frame_header_bytes + chunks.size()));
  file.word(frame_magic);
  // The old field has 16 bits and stops at 0xFFFF; the new one below holds the full count, and
  // read_frame prefers it unless it is 0.
  file.word(static_cast<unsigned>(std::min(chunk_count, 0xFFFF)));  // the old count
  file.word(static_cast<unsigned>(duration));
  file.zeros(2);
  file.dword(static_cast<std::uint32_t>(chunk_count));  // the new count
  file.bytes(chunks.out());
}

// ---- Reading ---------------------------------------------------------------------------

// Little-endian fields of a range of the file, never read past its end.
class Reader {
 public:
  // Keeps references to the bytes and the name, so both must outlive the reader. The beginning
  // must not lie behind the end, or left() would wrap round to a huge number.
  Reader(const Bytes& bytes, std::size_t begin, std::size_t end, const std::filesystem::path& name,
         std::string what)
      : bytes_(bytes), at_(begin), end_(end), name_(name), what_(std::move(what)) {}

  std::size_t at() const { return at_; }
  std::size_t left() const { return end_ - at_; }
  void need(std::size_t count) const {
    // Compares with what is left instead of adding to the position, so that a huge count from the
    // file cannot overflow the sum.
    if (count > left()) throw Failure(name_, "is damaged: " + what_ + " ends too soon");
  }
  unsigned byte() {
    need(1);
    return bytes_[at_++];
  }
  unsigned word() {
    // The low byte gets a statement of its own because C++ leaves open which operand of | is
    // evaluated first, and the two reads must happen in file order.
    const unsigned low = byte();
    return low | (byte() << 8);
  }
  std::uint32_t dword() {
    const std::uint32_t low = word();
    return low | (static_cast<std::uint32_t>(word()) << 16);
  }
  // Cel positions may be negative: 0xFFFF becomes -1, a cel that begins one pixel left of or above
  // the canvas.
  int signed_word() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(word())); }
  // Red, green, blue, in the order of a braced list.
  Rgb rgb() {
    return {static_cast<std::uint8_t>(byte()), static_cast<std::uint8_t>(byte()),
            static_cast<std::uint8_t>(byte())};
  }
  void skip(std::size_t count) {
    need(count);
    at_ += count;
  }
  void skip_string() { skip(word()); }

 private:
  const Bytes& bytes_;
  std::size_t at_;
  std::size_t end_;
  const std::filesystem::path& name_;
  std::string what_;
};

// A layer has no number in the file: its place in Contents::layers is the index by which cels
// refer to it.
struct Layer {
  std::uint16_t flags = 0;
  std::uint16_t type = image_layer;
  int child_level = 0;
  int opacity = 255;
  bool shown = false;  // visible, and every group around it visible
};

// One cel as the first pass notes it. Width, height and data are set for raw and compressed cels,
// linked_frame for linked ones; the pixels stay in the file until cel_pixels fetches them.
struct Cel {
  int layer = 0;
  int x = 0;
  int y = 0;
  int opacity = 255;
  std::uint16_t type = raw_cel;
  int width = 0;
  int height = 0;
  int linked_frame = 0;
  std::size_t data = 0;  // where the pixels begin in the file
  std::size_t data_bytes = 0;
};

struct Header {
  int frames = 0;
  int width = 0;
  int height = 0;
  // 1 for palette indices, 2 for grey and alpha, 4 for red, green, blue and alpha.
  int bytes_per_pixel = 1;
  std::uint32_t flags = 0;
  std::uint8_t transparent = 0;
  int colours = 256;
};

struct Contents {
  Header header;
  std::vector<Layer> layers;
  std::vector<std::vector<Cel>> cels;  // of each frame
  // Holds 256 entries from the start, so the palette readers can store at any index up to 255 and
  // entries the file leaves out keep their value.
  std::vector<Rgb> palette = std::vector<Rgb>(256);
  std::optional<int> palette_size;      // from the palette chunk
  std::optional<int> old_palette_size;  // from an old palette chunk
};

std::string frame_text(int frame) {
  return "frame " + std::to_string(frame);
}

Header read_header(const Bytes& bytes, const std::filesystem::path& name) {
  if (!is_aseprite(bytes)) throw Failure(name, "is not an Aseprite file");
  // Starts behind the file size and the magic. is_aseprite has already made sure that all 128
  // header bytes are there.
  Reader in(bytes, 6, header_bytes, name, "the header");
  Header header;
  header.frames = static_cast<int>(in.word());
  header.width = static_cast<int>(in.word());
  header.height = static_cast<int>(in.word());
  const unsigned depth = in.word();
  header.flags = in.dword();
  in.skip(2 + 4 + 4);  // speed, two reserved fields
  header.transparent = static_cast<std::uint8_t>(in.byte());
  in.skip(3);
  header.colours = static_cast<int>(in.word());
  // The field may hold 0 for 256 colours; values above 256 are brought down to it as well.
  if (header.colours == 0 || header.colours > 256) header.colours = 256;
  if (depth == 8)
    header.bytes_per_pixel = 1;
  else if (depth == 16)
    header.bytes_per_pixel = 2;
  else if (depth == 32)
    header.bytes_per_pixel = 4;
  else
    throw Failure(name, "is damaged: a colour depth of " + std::to_string(depth) + " bits");
  if (header.frames == 0) throw Failure(name, "holds no frames");
  if (header.width == 0 || header.height == 0) {
    throw Failure(name, "is damaged: a canvas of " + std::to_string(header.width) + " x " +
                            std::to_string(header.height));
  }
  // Counts the pixels of all frames, since flattening produces a full canvas for each. At 320 x
  // 200 a frame has 64000 pixels, so 262 frames are accepted and 263 are refused.
  const std::size_t pixels = static_cast<std::size_t>(header.width) *
                             static_cast<std::size_t>(header.height) *
                             static_cast<std::size_t>(header.frames);
  if (pixels > most_frame_pixels) {
    throw Failure(name, std::to_string(header.frames) + " frames of " +
                            std::to_string(header.width) + " x " + std::to_string(header.height) +
                            " are more pixels than vgasprite reads (16 million)");
  }
  return header;
}

void read_layer(Reader& in, Contents& contents) {
  Layer layer;
  layer.flags = static_cast<std::uint16_t>(in.word());
  layer.type = static_cast<std::uint16_t>(in.word());
  layer.child_level = static_cast<int>(in.word());
  in.skip(4 + 2);  // default size, blend mode
  layer.opacity = static_cast<int>(in.byte());
  // Groups and tilemap layers are stored too; leaving one out would shift the index of the layers
  // after it and attach cels to the wrong layer.
  contents.layers.push_back(layer);
}

void read_cel(Reader& in, Contents& contents, int frame, const std::filesystem::path& name) {
  Cel cel;
  cel.layer = static_cast<int>(in.word());
  cel.x = in.signed_word();
  cel.y = in.signed_word();
  cel.opacity = static_cast<int>(in.byte());
  cel.type = static_cast<std::uint16_t>(in.word());
  in.skip(2 + 5);  // z-index, reserved
  // A linked cel holds just the number of another frame; its pixels are looked up while
  // flattening, when all frames are known.
  if (cel.type == linked_cel) {
    cel.linked_frame = static_cast<int>(in.word());
  } else if (cel.type == raw_cel || cel.type == compressed_cel) {
    cel.width = static_cast<int>(in.word());
    cel.height = static_cast<int>(in.word());
    const std::size_t pixels =
        static_cast<std::size_t>(cel.width) * static_cast<std::size_t>(cel.height);
    // Bounds the memory that cel_pixels will allocate before anything is unpacked; width and
    // height come straight from the file and could ask for 65535 x 65535.
    if (pixels > most_cel_pixels) {
      throw Failure(name, "is damaged: a cel of " + std::to_string(cel.width) + " x " +
                              std::to_string(cel.height) + " in " + frame_text(frame));
    }
    cel.data = in.at();
    // For a compressed cel everything left in the chunk is the packed data. The length of a raw
    // cel follows from its size instead, and need() checks it here because cel_pixels copies
    // without another test.
    cel.data_bytes = in.left();
    if (cel.type == raw_cel) {
      cel.data_bytes = pixels * static_cast<std::size_t>(contents.header.bytes_per_pixel);
      in.need(cel.data_bytes);
    }
  }
  contents.cels[static_cast<std::size_t>(frame)].push_back(cel);
}

void read_palette_chunk(Reader& in, Contents& contents, const std::filesystem::path& name) {
  const std::uint32_t size = in.dword();
  const std::uint32_t first = in.dword();
  const std::uint32_t last = in.dword();
  in.skip(8);
  // With last at most 255, the loop stays inside the 256 entries and last + 1 below cannot
  // overflow.
  if (first > last || last > 255 || size > 256) {
    throw Failure(name, "is damaged: a palette of entries " + std::to_string(first) + " to " +
                            std::to_string(last));
  }
  for (std::uint32_t k = first; k <= last; ++k) {
    const unsigned flags = in.word();
    contents.palette[k] = in.rgb();
    in.skip(1);  // alpha
    // Bit 0 says that a name follows the colour; it must be skipped, or the next entry would be
    // read from the middle of the text.
    if (flags & 1) in.skip_string();
  }
  // The larger of the two counts: a size of 16 with entries 0 to 31 gives 32, so no entry just
  // read is cut off.
  contents.palette_size = std::max<int>(static_cast<int>(size), static_cast<int>(last) + 1);
}

// The palette chunk of older versions, in 8 or 6 bits; the newer chunk wins when both are
// there.
void read_old_palette(Reader& in, Contents& contents, bool six_bits,
                      const std::filesystem::path& name) {
  // Works on a copy, so that the chunk is still checked for damage when its colours are not wanted
  // in the end.
  std::vector<Rgb> palette = contents.palette;
  const unsigned packets = in.word();
  int index = 0;
  for (unsigned p = 0; p < packets; ++p) {
    // The skip counts from the end of the packet before. After a packet of 16 colours from 0, a
    // skip of 4 with 2 colours sets entries 20 and 21 and leaves the index at 22.
    index += static_cast<int>(in.byte());
    int count = static_cast<int>(in.byte());
    if (count == 0) count = 256;
    if (index + count > 256) throw Failure(name, "is damaged: a palette of more than 256 colours");
    for (int k = 0; k < count; ++k, ++index) {
      Rgb& colour = palette[static_cast<std::size_t>(index)];
      colour = in.rgb();
      if (six_bits)
        colour = {to_8_bits(colour.red), to_8_bits(colour.green), to_8_bits(colour.blue)};
    }
  }
  // This covers a newer chunk that came first. One that comes later overwrites the entries it
  // lists, and its size is preferred in read_aseprite.
  if (contents.palette_size) return;
  contents.palette = palette;
  contents.old_palette_size = std::max(contents.old_palette_size.value_or(0), index);
}

void read_chunk(Reader& in, std::uint16_t type, Contents& contents, int frame,
                const std::filesystem::path& name) {
  switch (type) {
    case layer_chunk:
      read_layer(in, contents);
      break;
    case cel_chunk:
      read_cel(in, contents, frame, name);
      break;
    case palette_chunk:
      read_palette_chunk(in, contents, name);
      break;
    case old_palette_chunk:
    case old_palette_6_bit_chunk:
      read_old_palette(in, contents, type == old_palette_6_bit_chunk, name);
      break;
    default:
      break;  // tags, slices, user data and the rest say nothing about the pixels
  }
}

// Where each frame's chunks lie, read as they come.
std::size_t read_frame(const Bytes& bytes, std::size_t at, Contents& contents, int frame,
                       const std::filesystem::path& name) {
  // Reads up to the end of the file at first, since the frame's own length is among the fields
  // still to be read.
  Reader header(bytes, at, bytes.size(), name, frame_text(frame));
  const std::uint32_t frame_bytes = header.dword();
  if (header.word() != frame_magic) {
    throw Failure(name, "is damaged: " + frame_text(frame) + " does not begin as a frame");
  }
  const unsigned old_count = header.word();
  header.skip(2 + 2);  // duration, reserved
  const std::uint32_t new_count = header.dword();
  // The position never exceeds the file size, as it is the header's end or the checked end of the
  // frame before, so the subtraction cannot wrap.
  if (frame_bytes < frame_header_bytes || frame_bytes > bytes.size() - at) {
    throw Failure(name, "is damaged: " + frame_text(frame) + " runs past the end of the file");
  }
  const std::size_t end = at + frame_bytes;
  // Files that fill only the old 16-bit count leave 0 in the new one.
  const std::uint32_t count = new_count != 0 ? new_count : old_count;
  std::size_t chunk = header.at();
  for (std::uint32_t c = 0; c < count; ++c) {
    Reader head(bytes, chunk, end, name, "a chunk of " + frame_text(frame));
    const std::uint32_t size = head.dword();
    const auto type = static_cast<std::uint16_t>(head.word());
    // A size below 6 could not even cover the chunk header, and a size of 0 would keep the loop on
    // the same chunk.
    if (size < chunk_header_bytes || size > end - chunk) {
      throw Failure(name, "is damaged: a chunk of " + frame_text(frame) + " runs past its frame");
    }
    // Limited to this chunk, so damaged contents end in a Failure instead of running on into the
    // next chunk.
    Reader in(bytes, head.at(), chunk + size, name, "a chunk of " + frame_text(frame));
    read_chunk(in, type, contents, frame, name);
    // Moves on by the stated size, not by what was read; unknown chunks and unread fields at the
    // end of known ones are passed over this way.
    chunk += size;
  }
  return end;
}

// Layers are shown when they and every group around them are visible.
void find_shown_layers(std::vector<Layer>& layers) {
  // One entry for each group still open around the current layer, outermost first. Example: a
  // hidden group at level 0 leaves {false}; a visible layer at level 1 looks up entry 0 and is not
  // shown; the next layer at level 0 has no parent and empties the list.
  std::vector<bool> groups_shown;  // the group open at each child level
  for (Layer& layer : layers) {
    const auto level = static_cast<std::size_t>(layer.child_level);
    const bool parent_shown = level == 0 || groups_shown.empty()
                                  ? true
                                  : groups_shown[std::min(level, groups_shown.size()) - 1];
    layer.shown = (layer.flags & layer_visible) && parent_shown;
    // Closes the groups at this level and deeper. The minimum keeps the list from growing when a
    // child level skips a step; such a layer counts as a child of the innermost open group.
    groups_shown.resize(std::min(level, groups_shown.size()));
    if (layer.type == group_layer) groups_shown.push_back(layer.shown);
  }
}

Contents read_contents(const Bytes& bytes, const std::filesystem::path& name) {
  Contents contents;
  // The header has to come first: its frame count sizes the cel lists, and read_cel needs its
  // bytes per pixel.
  contents.header = read_header(bytes, name);
  contents.cels.resize(static_cast<std::size_t>(contents.header.frames));
  std::size_t at = header_bytes;
  for (int frame = 0; frame < contents.header.frames; ++frame) {
    at = read_frame(bytes, at, contents, frame, name);
  }
  // Waits for the last frame, because a layer chunk is accepted in whichever frame it stands.
  find_shown_layers(contents.layers);
  return contents;
}

// The last cel wins when a frame has several for one layer; null when it has none. The pointer
// leads into contents and holds as long as the cel lists are not changed.
const Cel* cel_of(const Contents& contents, int frame, int layer) {
  const Cel* found = nullptr;
  for (const Cel& cel : contents.cels[static_cast<std::size_t>(frame)]) {
    if (cel.layer == layer) found = &cel;
  }
  return found;
}

// The cel's pixels as stored, a linked cel's from the frame it links to.
Bytes cel_pixels(const Bytes& bytes, const Cel& cel, const Header& header,
                 const std::filesystem::path& name, int frame) {
  // The cel must be raw or compressed, which flatten_frame sees to by following the link first.
  const std::size_t length = static_cast<std::size_t>(cel.width) *
                             static_cast<std::size_t>(cel.height) *
                             static_cast<std::size_t>(header.bytes_per_pixel);
  const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(cel.data);
  if (cel.type == raw_cel) return Bytes(begin, begin + static_cast<std::ptrdiff_t>(length));
  Bytes pixels(length);
  uLongf written = static_cast<uLongf>(length);
  const int status = uncompress(pixels.data(), &written, bytes.data() + cel.data,
                                static_cast<uLong>(cel.data_bytes));
  // uncompress reports an error when the data would overflow the buffer; comparing the lengths
  // also catches data that ends too soon, which would leave the rest of the cel at zero.
  if (status != Z_OK || written != length) {
    throw Failure(name, "is damaged: the compressed cel of " + frame_text(frame) +
                            " does not unpack to its " + std::to_string(cel.width) + " x " +
                            std::to_string(cel.height) + " pixels");
  }
  return pixels;
}

const Cel& linked_source(const Contents& contents, const Cel& cel, int frame,
                         const std::filesystem::path& name) {
  // Follows a single link, to the cel of the same layer in the other frame. A link to another link
  // is refused, so links that form a circle cannot trap the reader.
  if (cel.type != linked_cel) return cel;
  const Cel* source = cel.linked_frame < contents.header.frames
                          ? cel_of(contents, cel.linked_frame, cel.layer)
                          : nullptr;
  if (source == nullptr || source->type == linked_cel) {
    throw Failure(name, "is damaged: the linked cel of " + frame_text(frame) + " links to " +
                            frame_text(cel.linked_frame) + ", which has no cel of its own");
  }
  return *source;
}

// One flattened frame. Just one of the two vectors is filled: indices for an indexed file, rgba
// for the other colour depths.
struct Canvas {
  int width;
  int height;
  std::vector<std::uint8_t> indices;
  std::vector<PngImage::Rgba> rgba;
};

PngImage::Rgba colour_at(const Bytes& pixels, std::size_t k, int bytes_per_pixel) {
  const std::uint8_t* p = &pixels[k * static_cast<std::size_t>(bytes_per_pixel)];
  // Two bytes are grey and alpha, so the grey serves as red, green and blue alike. Indexed pixels
  // never come here.
  if (bytes_per_pixel == 2) return {p[0], p[0], p[0], p[1]};
  return {p[0], p[1], p[2], p[3]};
}

// Source over: the cel's colour at its alpha over what lies below.
void blend(PngImage::Rgba& below, PngImage::Rgba above, int opacity) {
  // Example: red 200 at alpha 128 over an opaque red 100, at opacity 255. Alpha is 128, under is
  // 255 * 127 / 255 = 127, total is 255, and red becomes (25600 + 12700 + 127) / 255 = 150.
  const int alpha = above.alpha * opacity / 255;
  // Also keeps mix from dividing by zero, as the total would be 0 over an empty pixel.
  if (alpha == 0) return;
  const int under = below.alpha * (255 - alpha) / 255;
  const int total = alpha + under;
  const auto mix = [&](std::uint8_t top, std::uint8_t bottom) {
    return static_cast<std::uint8_t>((top * alpha + bottom * under + total / 2) / total);
  };
  below = {mix(above.red, below.red), mix(above.green, below.green), mix(above.blue, below.blue),
           static_cast<std::uint8_t>(total)};
}

void draw_cel(Canvas& canvas, const Bytes& pixels, const Cel& cel, const Layer& layer,
              const Header& header) {
  const bool indexed = header.bytes_per_pixel == 1;
  // The layer's opacity counts only when the header flag says so. Two halves multiply: 128 * 128 /
  // 255 gives 64. Indexed pixels are copied without it, since indices cannot be mixed.
  const int opacity =
      (header.flags & opacity_valid) ? cel.opacity * layer.opacity / 255 : cel.opacity;
  for (int y = 0; y < cel.height; ++y) {
    const int canvas_y = cel.y + y;
    // A cel may stick out of the canvas on each side; the pixels outside are dropped one by one.
    if (canvas_y < 0 || canvas_y >= canvas.height) continue;
    for (int x = 0; x < cel.width; ++x) {
      const int canvas_x = cel.x + x;
      if (canvas_x < 0 || canvas_x >= canvas.width) continue;
      const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(cel.width) +
                               static_cast<std::size_t>(x);
      const std::size_t to =
          static_cast<std::size_t>(canvas_y) * static_cast<std::size_t>(canvas.width) +
          static_cast<std::size_t>(canvas_x);
      if (indexed) {
        const std::uint8_t index = pixels[from];
        // The transparent index lets the layer below show through, except on a background layer,
        // where it is drawn as a colour.
        if (index != header.transparent || (layer.flags & layer_background)) {
          canvas.indices[to] = index;
        }
      } else {
        blend(canvas.rgba[to], colour_at(pixels, from, header.bytes_per_pixel), opacity);
      }
    }
  }
}

// The frame as Aseprite shows it: the shown image layers from the bottom up.
Canvas flatten_frame(const Bytes& bytes, const Contents& contents, int frame,
                     const std::filesystem::path& name) {
  const Header& header = contents.header;
  Canvas canvas{header.width, header.height, {}, {}};
  const std::size_t pixels =
      static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
  // Pixels that no cel covers keep this start value, the transparent index or a fully transparent
  // black.
  if (header.bytes_per_pixel == 1)
    canvas.indices.assign(pixels, header.transparent);
  else
    canvas.rgba.assign(pixels, PngImage::Rgba{0, 0, 0, 0});
  for (std::size_t k = 0; k < contents.layers.size(); ++k) {
    const Layer& layer = contents.layers[k];
    // Comes before the tilemap test, so a file with a hidden tilemap layer can still be read.
    if (!layer.shown || layer.type == group_layer) continue;
    if (layer.type != image_layer) {
      throw Failure(name, "has a tilemap layer, which vgasprite does not read");
    }
    // An invisible layer is dropped here for indexed files too, where draw_cel would otherwise
    // copy its pixels in full.
    if ((header.flags & opacity_valid) && layer.opacity == 0) continue;
    const Cel* cel = cel_of(contents, frame, static_cast<int>(k));
    if (cel == nullptr) continue;
    const Cel& source = linked_source(contents, *cel, frame, name);
    if (source.type != raw_cel && source.type != compressed_cel) {
      throw Failure(
          name, "has a tilemap cel in " + frame_text(frame) + ", which vgasprite does not read");
    }
    if (source.opacity == 0) continue;
    // A linked cel shares the place and the opacity of its source with the pixels.
    draw_cel(canvas, cel_pixels(bytes, source, header, name, frame), source, layer, header);
  }
  return canvas;
}

}  // namespace

// Needs at least one object, because the first duration goes into the header. The number of frames
// and the sizes are written as 16-bit words and must fit in them.
Bytes aseprite_file(const ObjectFile& file, const AsepriteExport& options) {
  int width = 0;
  int height = 0;
  // Widest and tallest may be different objects: 16 x 8 and 8 x 24 give a canvas of 16 x 24.
  for (const SpriteObject& object : file.objects) {
    width = std::max(width, object.width);
    height = std::max(height, object.height);
  }
  const int frames = static_cast<int>(file.objects.size());
  const std::vector<int> durations = player_milliseconds(frames, options.wait);
  Writer out;
  out.dword(0);  // the file's size, known at the end
  out.word(file_magic);
  out.word(static_cast<unsigned>(frames));
  out.word(static_cast<unsigned>(width));
  out.word(static_cast<unsigned>(height));
  out.word(8);  // indexed
  out.dword(opacity_valid);
  out.word(static_cast<unsigned>(durations.front()));  // the speed of older versions
  out.dword(0);
  out.dword(0);
  out.byte(0);  // the transparent index
  out.zeros(3);
  out.word(256);  // colours
  out.byte(1);    // square pixels
  out.byte(1);
  out.word(0);  // grid at 0, 0 of 16 x 16
  out.word(0);
  out.word(16);
  out.word(16);
  // The fields so far take 44 bytes, so 84 zeros follow and the first frame begins at 128. Fields
  // added above must keep the sum within 128, or the unsigned difference wraps.
  out.zeros(header_bytes - out.size());
  for (int k = 0; k < frames; ++k) {
    Writer chunks;
    int count = 0;
    if (k == 0) {
      put_colour_profile(chunks);
      put_palettes(chunks, file.palette);
      put_layer(chunks, width, height, options.opaque);
      // Profile, two palettes and layer. The count must match the chunks really put, as readers
      // walk the frame by it: the first frame ends with 5 chunks, or 6 with tags.
      count += 4;
      if (!options.tags.empty()) {
        put_tags(chunks, options.tags);
        ++count;
      }
    }
    put_cel(chunks, file.objects[static_cast<std::size_t>(k)], width, height);
    ++count;
    put_frame(out, chunks, count, durations[static_cast<std::size_t>(k)]);
  }
  // Replaces the 0 written at the start, now that all frames are in.
  out.dword_at(0, static_cast<std::uint32_t>(out.size()));
  // Without the move the whole file would be copied, since out() gives a reference to the writer's
  // buffer.
  return std::move(out.out());
}

bool is_aseprite(const Bytes& bytes) {
  // The length is tested first, so that bytes 4 and 5 exist; read_header also relies on it for the
  // rest of the header.
  return bytes.size() >= header_bytes && bytes[4] == (file_magic & 0xFF) &&
         bytes[5] == (file_magic >> 8);
}

AsepriteSprite read_aseprite(const Bytes& bytes, const std::filesystem::path& name) {
  const Contents contents = read_contents(bytes, name);
  AsepriteSprite sprite;
  sprite.width = contents.header.width;
  sprite.height = contents.header.height;
  sprite.indexed = contents.header.bytes_per_pixel == 1;
  sprite.transparent = contents.header.transparent;
  // The palette chunk decides the number of colours, then an old palette chunk, then the header.
  // All three are at most 256, so the range below stays inside the palette.
  const int colours =
      contents.palette_size.value_or(contents.old_palette_size.value_or(contents.header.colours));
  sprite.palette.assign(contents.palette.begin(), contents.palette.begin() + colours);
  for (int frame = 0; frame < contents.header.frames; ++frame) {
    Canvas canvas = flatten_frame(bytes, contents, frame, name);
    if (sprite.indexed)
      sprite.indexed_frames.push_back(std::move(canvas.indices));
    else
      sprite.rgba_frames.push_back(std::move(canvas.rgba));
  }
  return sprite;
}

}  // namespace cli
