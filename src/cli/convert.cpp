/*
 * Turns one input file into the bytes of another format, choosing the route from the two
 * extensions alone. convert_file has the whole output from convert_bytes before it writes, so an
 * input that fails to convert never reaches write_output. convert_bytes checks the options first,
 * hands palette pairs to convert_palette, then tries the picture and font pairs one by one; a pair
 * that matches none ends in a UsageError.
 */
#include "cli/convert.h"

#include "cli/arguments.h"
#include "cli/font_image.h"
#include "cli/palette_formats.h"
#include "cli/picture_files.h"
#include "cli/tool_files.h"

namespace cli {

namespace {

// The palette formats of a .pal output; with either, the output must be a .pal.
void check_palette_options(const std::string& to, const ConvertOptions& options) {
  if (options.jasc && options.riff) throw UsageError("--jasc and --riff: one format or the other");
  if (options.jasc && to != "pal") throw UsageError("--jasc is for a .pal output");
  if (options.riff && to != "pal") throw UsageError("--riff is for a .pal output");
}

Bytes convert_palette(const std::filesystem::path& in, const std::filesystem::path& out,
                      const ConvertOptions& options) {
  const PaletteReading reading = read_palette_colours(in, options.depth);
  // raw6 is the starting value, and palette_output_format gets it together with the output path.
  // The flags are applied last so that --jasc or --riff decides the format whatever the extension
  // suggests.
  PaletteFormat format = PaletteFormat::raw6;
  palette_output_format(out, format);
  if (options.jasc) format = PaletteFormat::jasc;
  if (options.riff) format = PaletteFormat::riff;
  return write_palette(reading.palette, format, out.stem().string());
}

Bytes convert_bytes(const std::filesystem::path& in, const std::filesystem::path& out,
                    const ConvertOptions& options) {
  const std::string from = extension_of(in);
  const std::string to = extension_of(out);
  check_palette_options(to, options);
  // A PNG can hold a picture, a font or a palette, so it counts as a palette only when the other
  // side is one: .png to .pal goes through convert_palette, .png to .pcx does not.
  const bool palette_in = is_palette_extension(from) || (from == "png" && is_palette_extension(to));
  const bool palette_out = is_palette_extension(to) || (to == "png" && is_palette_extension(from));
  if (palette_in && palette_out) return convert_palette(in, out, options);
  // Palette pairs have returned by now, so a depth flag would have no effect here; it is refused
  // rather than ignored.
  if (options.depth != RawDepth::by_content) {
    throw UsageError("--raw6 and --raw8 are for a palette input");
  }
  if (from == "pcx" && to == "png") return encode_png(picture_of_pcx(read_input(in), in));
  if (from == "png" && to == "pcx") return pcx_of_png(read_input(in), in);
  if (from == "pcp" && to == "pcx") return pcx_of_picture(picture_of_pcp(read_input(in), in));
  if (from == "pcx" && to == "pcp") return pcp_of_picture(picture_of_pcx(read_input(in), in), in);
  if (from == "pcp" && to == "png") return encode_png(picture_of_pcp(read_input(in), in));
  if (from == "png" && to == "pcp") return pcp_of_png(read_input(in), in);
  if (from == "chr" && to == "png") return font_png(read_font_file(read_input(in), in));
  if (from == "png" && to == "chr") {
    const FontTable font = font_from_png(read_input(in), in);
    return Bytes(font.begin(), font.end());
  }
  throw UsageError("cannot convert a ." + (from.empty() ? std::string("(none)") : from) +
                   " file to ." + (to.empty() ? std::string("(none)") : to));
}

}  // namespace

void convert_file(const std::filesystem::path& in, const std::filesystem::path& out,
                  const ConvertOptions& options) {
  const Bytes bytes = convert_bytes(in, out, options);
  write_output(out, bytes, {in});
}

}  // namespace cli
