// Each subcommand reads its inputs whole, builds its outputs in memory and writes them
// through Outputs. A failure of a file is one line on standard error,
// "vgasprite: FILE: what is wrong", and exit status 1; wrong usage prints the usage of
// the subcommand and exits with 2.
#include "cli/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/aseprite_file.h"
#include "cli/convert.h"
#include "cli/file_info.h"
#include "cli/palette_formats.h"
#include "cli/sheet_data.h"
#include "cli/sheet_export.h"
#include "cli/sheet_import.h"
#include "cli/tool_files.h"
#include "core/sizes.h"

namespace cli {

// One string of four lines, each with its own line end and no heading. The names here must match
// those that run_subcommand compares.
const char* const subcommand_summary =
    "  vgasprite export OBJECTS.Z4 OUT.png|OUT.gif|OUT.aseprite [options]\n"
    "  vgasprite import SHEET.png|IN.aseprite OUT.Z4 [--size WxH] [options]\n"
    "  vgasprite convert IN OUT [--jasc|--riff] [--raw6|--raw8]\n"
    "  vgasprite info FILE...\n";

namespace {

constexpr int status_done = 0;
constexpr int status_failed = 1;
constexpr int status_usage = 2;

using std::filesystem::path;

// The defaults and ranges told here are set a second time in the number() calls of the export
// functions below, so a change to one needs the other.
constexpr const char* export_usage =
    "Usage: vgasprite export OBJECTS.Z4 OUT.png [--columns N] [--scale N] [--each]\n"
    "                        [--transparent INDEX] [--data OUT.json]\n"
    "                        [--format array|hash|aseprite] [--tag NAME:A-B[:DIR]]\n"
    "                        [--wait W]\n"
    "  vgasprite export OBJECTS.Z4 OUT.gif [--from A] [--to B] [--wait W] [--scale N]\n"
    "  vgasprite export OBJECTS.Z4 OUT.aseprite|OUT.ase [--wait W] [--opaque]\n"
    "                        [--tag NAME:A-B[:DIR]]\n"
    "\n"
    "The objects of a Z4 file as an indexed PNG sprite sheet with the file's palette, as\n"
    "an animated GIF that loops, or as an indexed Aseprite file of one frame an object.\n"
    "\n"
    "  --columns N        objects a row of the sheet (default: a near-square grid);\n"
    "                     cells are as large as the largest object, in reading order\n"
    "  --scale N          every pixel N x N (1..16, default 1)\n"
    "  --each             one PNG an object: OUT-000.png, OUT-001.png, ...\n"
    "  --transparent I    mark palette index I transparent\n"
    "  --data OUT.json    the frames of the sheet as JSON, as game engines load it; a\n"
    "                     sheet wider than 16384 pixels takes fewer columns\n"
    "  --format F         the JSON's form: array (TexturePacker's, the default), hash\n"
    "                     (TexturePacker's) or aseprite (as Aseprite writes it)\n"
    "  --tag NAME:A-B[:DIR]  names the objects A..B as an animation, played forward,\n"
    "                     reverse or pingpong (default forward); may be repeated\n"
    "  --from A, --to B   the objects A..B of the animation (default: all)\n"
    "  --wait W           the animation player's wait 0..15 (default 5): the GIF's and\n"
    "                     the Aseprite file's timing, the durations in the JSON\n"
    "  --opaque           Aseprite: index 0 is a colour, not transparent\n";

constexpr const char* import_usage =
    "Usage: vgasprite import SHEET.png OUT.Z4 --size WxH [--palette FILE] [--keep-empty]\n"
    "                        [--raw6|--raw8]\n"
    "       vgasprite import IN.aseprite OUT.Z4 [--size WxH] [--palette FILE] [--keep-empty]\n"
    "                        [--raw6|--raw8]\n"
    "\n"
    "Cuts a PNG sheet into objects of one size (16, 24 or 32 wide and high), in reading\n"
    "order, and writes them as a Z4 file that LOAD reads. Of an Aseprite file, each frame\n"
    "(its visible layers flattened) is one object when its canvas is one of the nine sizes;\n"
    "with --size each frame is cut into objects as a sheet is.\n"
    "\n"
    "  --size WxH         the size of every object: 16x16, 24x16, ... 32x32\n"
    "  --palette FILE     map a true-colour sheet to this palette (any palette that\n"
    "                     convert reads);\n"
    "                     without it, an indexed sheet keeps its palette and a true-colour\n"
    "                     one of at most 254 colours gets a palette of its colours\n"
    "  --keep-empty       keep cells that are all colour 0\n"
    "  --raw6, --raw8     read a raw --palette as 6-bit or as 8-bit values\n";

constexpr const char* convert_usage =
    "Usage: vgasprite convert IN OUT [--jasc|--riff] [--raw6|--raw8]\n"
    "\n"
    "Converts a file of the editor by the extensions of IN and OUT:\n"
    "  .pcx <-> .png      a picture of 320x200 in 256 colours, palette kept as stored;\n"
    "                     a PCX is written as the editor's export writes it, a true-colour\n"
    "                     PNG of at most 256 colours with a palette of its colours\n"
    "  .pcp <-> .png      the packed picture (320x200, palette of 8 bits); .pcp <-> .pcx\n"
    "  .pal .gpl .hex .png  palettes, read by their content: JASC-PAL, GIMP, RRGGBB or\n"
    "                     RRGGBBAA lines, a RIFF palette, a swatch of 16 x 16 cells, or\n"
    "                     768 raw bytes (6-bit when no byte is above 63, else 8-bit);\n"
    "                     written as the extension says, a .pal as the program's raw\n"
    "                     768 bytes of 6 bits; between 8-bit formats the colours stay exact\n"
    "  .chr <-> .png      the font: 2048 bytes, a 128 x 128 picture of 16 x 16 glyphs\n"
    "\n"
    "  --jasc             write a .pal as JASC-PAL text\n"
    "  --riff             write a .pal as a Microsoft RIFF palette\n"
    "  --raw6, --raw8     read a raw palette as 6-bit or as 8-bit values\n";

constexpr const char* info_usage =
    "Usage: vgasprite info FILE... [--raw6|--raw8]\n"
    "\n"
    "Tells what each file is and holds. Exit status 1 when a file is one the editor\n"
    "would refuse, with the reason.\n"
    "\n"
    "  --raw6, --raw8     read a raw palette as 6-bit or as 8-bit values\n";

// Used by guarded and by the loop of run_info, so that a failure reads the same whether it ends
// the run or not.
void print_failure(const Failure& failure) {
  std::fprintf(stderr, "vgasprite: %s: %s\n", failure.file().c_str(), failure.what());
}

// Runs a subcommand body with the error handling every subcommand shares.
int guarded(const char* usage, const std::function<int()>& body) {
  // The first handler that matches wins, so std::exception has to stay last. The body's own return
  // value passes through, which lets run_info report a failure by status 1 without throwing.
  try {
    return body();
  } catch (const UsageError& error) {
    // Here the usage goes to standard error, after the reason; asked for with --help it goes to
    // standard output and the status is 0.
    std::fprintf(stderr, "vgasprite: %s\n%s", error.what(), usage);
    return status_usage;
  } catch (const Failure& failure) {
    print_failure(failure);
    return status_failed;
  } catch (const std::exception& error) {
    // Errors that carry no file name, such as std::bad_alloc, end here.
    std::fprintf(stderr, "vgasprite: %s\n", error.what());
    return status_failed;
  }
}

// Returns whether help was asked for, and the caller then stops with status_done. It has to run
// before expect_positional, or --help alone would be refused for too few arguments.
bool show_help(const Arguments& arguments, const char* usage) {
  if (arguments.help()) std::fputs(usage, stdout);
  return arguments.help();
}

void expect_positional(const Arguments& arguments, std::size_t count) {
  if (arguments.positional().size() < count) throw UsageError("too few arguments");
  if (arguments.positional().size() > count) throw UsageError("too many arguments");
}

// Gives the index of a size, which is never 0 here: size_index_of answers 0 for a pair that is no
// object size, and run_import uses 0 for a --size that was not given.
int size_index_argument(const std::string& text) {
  const auto x = text.find_first_of("xX");
  if (x != std::string::npos) {
    const int width = std::atoi(text.substr(0, x).c_str());
    const int height = std::atoi(text.substr(x + 1).c_str());
    const int index = size_index_of(width, height);
    // std::atoi stops quietly at the first character that is no digit, so the text is rebuilt from
    // the numbers and compared. "16x24" comes back the same and passes; "16x24px" and "016x24"
    // also yield 16 and 24 but differ from "16x24" and are refused. Taking text[x] as the
    // separator lets "16X24" through.
    if (index != 0 && text == std::to_string(width) + text[x] + std::to_string(height)) {
      return index;
    }
  }
  throw UsageError("--size takes one of the nine sizes WxH, 16x16 to 32x32");
}

// Parses each --tag in the order given and checks it against the file. A text that does not parse
// is wrong usage (status 2); a well-formed tag beyond the last object is a failure of the input
// file (status 1), as it depends on what the file holds.
std::vector<SheetTag> tags_argument(const Arguments& arguments, const path& in,
                                    const ObjectFile& file) {
  std::vector<SheetTag> tags;
  const int last_object = static_cast<int>(file.objects.size()) - 1;
  for (const std::string& text : arguments.all("--tag")) {
    const std::optional<SheetTag> tag = parse_tag(text);
    if (!tag) {
      throw UsageError(
          "--tag takes NAME:A-B or NAME:A-B:forward|reverse|pingpong, the NAME in UTF-8");
    }
    // Object numbers start at 0 and both ends of a tag belong to it. With 10 objects last_object
    // is 9, so a tag of 4-9 passes and one of 4-10 fails.
    if (tag->last > last_object) {
      throw Failure(in, "holds objects 0.." + std::to_string(last_object) + "; the tag " +
                            json_string(tag->name) + " names objects " +
                            std::to_string(tag->first) + ".." + std::to_string(tag->last));
    }
    tags.push_back(*tag);
  }
  return tags;
}

// Arguments accepts the options of all output formats at once, so each export function refuses
// here those that mean nothing to it. A new export option needs a place in the lists of the
// formats that do not take it. The reason completes a sentence that starts with the option, as in
// "--from is for GIF animations"; the first option found in list order is the one named.
void refuse_options(const Arguments& arguments, std::initializer_list<const char*> options,
                    const std::string& reason) {
  for (const char* option : options) {
    if (arguments.has(option)) throw UsageError(std::string(option) + " " + reason);
  }
}

// Lays out the sheet and holds it to largest_texture pixels a side. Too wide is mended by fewer
// columns, which makes the sheet higher; too high is a failure that the user has to solve. The
// layout returned may therefore have fewer columns than --columns asked for.
SheetLayout sheet_layout_within_texture(const Arguments& arguments, const path& out,
                                        const ObjectFile& file, int scale) {
  // The default 0 lies outside the accepted 1..256 and so can only mean that --columns was not
  // given; sheet_layout then chooses the grid.
  SheetLayout layout = sheet_layout(file.objects, arguments.number("--columns", 0, 1, 256), scale);
  const int objects = static_cast<int>(file.objects.size());
  const TextureFit fit = fit_texture(layout, objects);
  const std::string limit = std::to_string(largest_texture);
  if (fit == TextureFit::too_large) {
    throw Failure(out, "would be higher than " + limit + " pixels, more than engines load; give " +
                           "more --columns or a smaller --scale");
  }
  // Only a notice: the export goes on and the status stays 0. It prints layout.columns after
  // fit_texture has lowered it.
  if (fit == TextureFit::fewer_columns) {
    std::fprintf(stderr, "vgasprite: %s: %d columns, so that the sheet is at most %s pixels wide\n",
                 out.c_str(), layout.columns, limit.c_str());
  }
  return layout;
}

// Writes either one sheet, with JSON beside it if asked, or one picture an object. Both ways
// collect finished bytes in outputs and meet at the one commit at the end, so an exception on the
// way, say in encoding a later picture, leaves before commit is reached.
void export_png(const Arguments& arguments, const path& in, const path& out,
                const ObjectFile& file) {
  refuse_options(arguments, {"--from", "--to"}, "is for GIF animations");
  refuse_options(arguments, {"--opaque"}, "is for Aseprite files");
  const int scale = arguments.number("--scale", 1, 1, 16);
  // Stays empty without --transparent, since 0 is an index the user may name and cannot stand for
  // "none". The range 0..255 makes the cast below lossless.
  std::optional<std::uint8_t> transparent;
  if (arguments.has("--transparent")) {
    transparent = static_cast<std::uint8_t>(arguments.number("--transparent", 0, 0, 255));
  }
  // These three shape only the JSON. Together with the check under --each this also keeps them
  // from --each: without --data they are refused here, with --data the pair is refused there.
  if (!arguments.has("--data")) {
    refuse_options(arguments, {"--format", "--tag", "--wait"}, "is for the sheet's --data");
  }
  Outputs outputs({in});
  if (arguments.has("--each")) {
    if (arguments.has("--columns") || arguments.has("--data")) {
      throw UsageError("--each writes one picture an object: no --columns or --data");
    }
    // The numbers in the file names are object numbers, from 0. The path OUT itself serves only as
    // the pattern and is not written.
    for (std::size_t k = 0; k < file.objects.size(); ++k) {
      outputs.add(each_path(out, static_cast<int>(k)),
                  encode_png(object_image(file.objects[k], file.palette, scale, transparent)));
    }
  } else {
    // Filled in even when no JSON is wanted; then the refusal above has left the defaults: array,
    // wait 5, no tags.
    SheetData data;
    const std::optional<SheetForm> form = sheet_form_of(arguments.text("--format", "array"));
    if (!form) throw UsageError("--format takes array, hash or aseprite");
    data.form = *form;
    data.wait = arguments.number("--wait", 5, 0, 15);
    data.tags = tags_argument(arguments, in, file);
    const SheetLayout layout = sheet_layout_within_texture(arguments, out, file, scale);
    // The picture and the JSON must come from the same layout, or the frames in the JSON would not
    // lie where the objects are drawn. The layout also carries the scale, which is why sheet_image
    // takes none.
    outputs.add(out, encode_png(sheet_image(file, layout, transparent)));
    if (arguments.has("--data")) {
      // The JSON names the picture without its directory: for art/walk.png it holds walk.png.
      const std::string json = sheet_json(file, layout, out.filename().string(), data);
      outputs.add(arguments.text("--data"), Bytes(json.begin(), json.end()));
    }
  }
  outputs.commit();
}

// Without --from and --to the animation runs over the whole file. Of 10 objects, --from 3 alone
// gives the frames 3..9.
void export_gif(const Arguments& arguments, const path& in, const path& out,
                const ObjectFile& file) {
  refuse_options(arguments, {"--columns", "--each", "--transparent", "--data", "--format"},
                 "is for PNG sheets");
  refuse_options(arguments, {"--tag", "--opaque"}, "is for sheets and Aseprite files");
  const int last_object = static_cast<int>(file.objects.size()) - 1;
  GifFrames frames;
  frames.first = arguments.number("--from", 0, 0, 255);
  frames.last = arguments.number("--to", last_object, 0, 255);
  frames.wait = arguments.number("--wait", 5, 0, 15);
  frames.scale = arguments.number("--scale", 1, 1, 16);
  // Checked before the file's limit, so that the check below needs to look at frames.last only:
  // once both have passed, 0 <= first <= last <= last_object. With 10 objects, --from 12 alone
  // fails here as 12..9, while --to 12 fails below because the file ends at 9.
  if (frames.first > frames.last) {
    throw UsageError("--from " + std::to_string(frames.first) + " --to " +
                     std::to_string(frames.last) + ": the range is empty");
  }
  if (frames.last > last_object) {
    throw Failure(in, "holds objects 0.." + std::to_string(last_object) + "; no objects " +
                          std::to_string(frames.first) + ".." + std::to_string(frames.last));
  }
  write_output(out, animation_gif(file, frames), {in});
}

// Takes the whole file, one frame an object, so there is no range and no scale to choose. The wait
// has the same default and range as in the other two formats, and tags are checked against the
// file before anything is built.
void export_aseprite(const Arguments& arguments, const path& in, const path& out,
                     const ObjectFile& file) {
  refuse_options(arguments, {"--columns", "--each", "--transparent", "--data", "--format"},
                 "is for PNG sheets");
  refuse_options(arguments, {"--from", "--to", "--scale"}, "is for GIF animations");
  AsepriteExport options;
  options.wait = arguments.number("--wait", 5, 0, 15);
  options.opaque = arguments.has("--opaque");
  options.tags = tags_argument(arguments, in, file);
  write_output(out, aseprite_file(file, options), {in});
}

int run_export(std::span<char* const> words) {
  return guarded(export_usage, [&] {
    // The first list holds the options that take a value, the second the plain flags. Both cover
    // all three output formats; which of them suit the chosen one is settled later by
    // refuse_options.
    const Arguments arguments(words, {{"--columns", "--scale", "--transparent", "--data", "--from",
                                       "--to", "--wait", "--format", "--tag"},
                                      {"--each", "--opaque"}});
    if (show_help(arguments, export_usage)) return status_done;
    expect_positional(arguments, 2);
    const path in = arguments.positional()[0];
    const path out = arguments.positional()[1];
    const std::string kind = extension_of(out);
    // Checked before the input is read, so a wrong output name is reported even when the input is
    // missing.
    if (kind != "png" && kind != "gif" && kind != "aseprite" && kind != "ase") {
      throw UsageError("the output is a .png, a .gif or an .aseprite (.ase)");
    }
    const ObjectFile file = read_object_file(read_input(in), in);
    // The export functions rely on this: they take the number of objects less one as the last
    // object's index, which would be -1 for an empty file.
    if (file.objects.empty()) throw Failure(in, "holds no objects");
    // Only four extensions got past the check above, so the last branch stands for both aseprite
    // and ase.
    if (kind == "png")
      export_png(arguments, in, out, file);
    else if (kind == "gif")
      export_gif(arguments, in, out, file);
    else
      export_aseprite(arguments, in, out, file);
    return status_done;
  });
}

// --raw6 or --raw8, at most one of them.
RawDepth raw_depth(const Arguments& arguments) {
  // Without either flag the palette's content decides the depth; a file in which no byte is above
  // 63 is taken as 6-bit. The flags are for palettes where that rule would choose wrongly, such as
  // a very dark 8-bit one.
  if (arguments.has("--raw6") && arguments.has("--raw8")) {
    throw UsageError("--raw6 and --raw8: one depth or the other");
  }
  if (arguments.has("--raw6")) return RawDepth::six;
  if (arguments.has("--raw8")) return RawDepth::eight;
  return RawDepth::by_content;
}

// Reads a picture or an Aseprite file into objects and a palette, then writes both as one Z4 file.
// A size_index of 0 means no --size: an Aseprite file may do without, each frame then being one
// object, but a PNG sheet gives no hint of where to cut.
int run_import(std::span<char* const> words) {
  return guarded(import_usage, [&] {
    const Arguments arguments(words,
                              {{"--size", "--palette"}, {"--keep-empty", "--raw6", "--raw8"}});
    if (show_help(arguments, import_usage)) return status_done;
    expect_positional(arguments, 2);
    const path in = arguments.positional()[0];
    const path out = arguments.positional()[1];
    if (extension_of(out) != "z4") throw UsageError("the output is a .Z4 file");
    ImportOptions options;
    if (arguments.has("--size")) options.size_index = size_index_argument(arguments.text("--size"));
    const std::string kind = extension_of(in);
    // By its name alone a .png can be refused before it is read. The same check comes again after
    // reading, for a file with some other extension whose content turns out not to be Aseprite's.
    if (kind == "png" && options.size_index == 0) throw UsageError("--size WxH is needed");
    const Bytes bytes = read_input(in);
    // An Aseprite file by its name or by its content.
    const bool aseprite = kind == "aseprite" || kind == "ase" || is_aseprite(bytes);
    if (!aseprite && options.size_index == 0) throw UsageError("--size WxH is needed");
    options.keep_empty = arguments.has("--keep-empty");
    // Gathers every file that was read, the palette included, for write_output to know them next
    // to the output path.
    std::vector<path> inputs{in};
    if (arguments.has("--palette")) {
      inputs.push_back(arguments.text("--palette"));
      options.palette = read_palette_file(inputs.back(), raw_depth(arguments));
    }
    // Both branches end in the same ObjectFile. A PNG is decoded, turned into palette indices
    // (with --palette, those of that palette) and cut into cells; an Aseprite file is flattened to
    // frames first, and objects_of_frames then applies the same options. The path in goes along so
    // that failures can name the file.
    const ObjectFile file =
        aseprite ? objects_of_frames(read_aseprite(bytes, in), options, in)
                 : cut_sheet(index_sheet(decode_png(bytes, in), options.palette, in), options, in);
    // Cells that are all colour 0 are dropped unless --keep-empty is given, so a blank sheet
    // arrives here with no objects. Stopping now means that no output is written, not even an
    // empty one.
    if (file.objects.empty()) {
      throw Failure(in, "holds no objects: every cell is all colour 0 (--keep-empty keeps them)");
    }
    write_output(out, object_file_bytes(file.objects, file.palette), inputs);
    return status_done;
  });
}

// Only gathers the options and checks the count of files; telling the formats apart, reading and
// writing are left to convert_file.
int run_convert(std::span<char* const> words) {
  return guarded(convert_usage, [&] {
    const Arguments arguments(words, {{}, {"--jasc", "--riff", "--raw6", "--raw8"}});
    if (show_help(arguments, convert_usage)) return status_done;
    expect_positional(arguments, 2);
    ConvertOptions options;
    options.jasc = arguments.has("--jasc");
    options.riff = arguments.has("--riff");
    options.depth = raw_depth(arguments);
    convert_file(arguments.positional()[0], arguments.positional()[1], options);
    return status_done;
  });
}

int run_info(std::span<char* const> words) {
  return guarded(info_usage, [&] {
    const Arguments arguments(words, {{}, {"--raw6", "--raw8"}});
    if (show_help(arguments, info_usage)) return status_done;
    if (arguments.positional().empty()) throw UsageError("no files given");
    // Settled once before the loop, so that --raw6 with --raw8 is refused before any file is
    // described.
    const RawDepth depth = raw_depth(arguments);
    int status = status_done;
    for (const std::string& file : arguments.positional()) {
      // A failure is caught for each file, so one bad file does not hide the rest: of A, B and C
      // with B damaged, A and C are still described and the status is 1. Anything other than a
      // Failure leaves the loop and ends in guarded.
      try {
        std::fputs(describe_file(file, depth).c_str(), stdout);
      } catch (const Failure& failure) {
        // Standard output may be buffered while standard error is not. Without this flush the
        // error could appear ahead of the descriptions of earlier files when both go to the same
        // place.
        std::fflush(stdout);
        print_failure(failure);
        status = status_failed;
      }
    }
    return status;
  });
}

}  // namespace

// Returns no value when the first word is missing or is no subcommand, which tells the caller that
// nothing was run; otherwise the exit status. Names are compared exactly, so "Export" is not one.
std::optional<int> run_subcommand(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view name = argv[1];
  // Skips the program's name and the subcommand. The check above ensures argc is at least 2, so
  // the count cannot go below 0; with argc 2 the span is empty. It only views argv, which has to
  // outlive the call.
  const std::span<char* const> words(argv + 2, static_cast<std::size_t>(argc - 2));
  int status = 0;
  if (name == "export")
    status = run_export(words);
  else if (name == "import")
    status = run_import(words);
  else if (name == "convert")
    status = run_convert(words);
  else if (name == "info")
    status = run_info(words);
  else
    return std::nullopt;
  // Sends out what the subcommand printed before the status is handed back, however the caller
  // then ends the program.
  std::fflush(stdout);
  return status;
}

}  // namespace cli
