#include "cli/convert.h"

#include "cli/arguments.h"
#include "cli/font_image.h"
#include "cli/palette_formats.h"
#include "cli/picture_files.h"
#include "cli/tool_files.h"

namespace cli {

namespace {

bool is_palette_extension(const std::string& extension) {
  return extension == "pal" || extension == "gpl" || extension == "hex";
}

Bytes convert_bytes(const std::filesystem::path& in, const std::filesystem::path& out,
                    const ConvertOptions& options) {
  const std::string from = extension_of(in);
  const std::string to = extension_of(out);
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
  const bool palette_in = is_palette_extension(from) || (from == "png" && is_palette_extension(to));
  const bool palette_out = is_palette_extension(to) || (to == "png" && is_palette_extension(from));
  if (palette_in && palette_out) {
    const DacPalette palette = read_palette_file(in);
    PaletteFormat format = PaletteFormat::raw;
    palette_format_of(out, format);
    if (format == PaletteFormat::raw && options.jasc) format = PaletteFormat::jasc;
    return write_palette(palette, format, out.stem().string());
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
