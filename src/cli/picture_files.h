// 320 x 200 pictures: PCX pictures and the packed PCP pictures of the program as indexed
// PNGs and back.
#pragma once

#include <filesystem>
#include <string>

#include "cli/png_file.h"
#include "files/pcx_reader.h"
#include "pictures/pcp.h"

namespace cli {

struct PcpCheck {
  pictures::Unpacked in_place = pictures::Unpacked::not_read;
  pictures::Unpacked apart = pictures::Unpacked::not_read;
  std::size_t bytes_written = 0;  // in place
};

PcpCheck check_pcp(const Bytes& stream);
// Why the exit screen could not show the stream, as a sentence; empty when it can.
std::string pcp_fault_text(const PcpCheck& check, std::size_t stream_bytes);

// The picture with its palette as stored (8 bits); a Failure when the stream does not
// unpack in place to a whole picture.
IndexedImage picture_of_pcp(const Bytes& stream, const std::filesystem::path& name);

// A PNG of 320 x 200 (see screen_picture_of_png), packed by our packer (which keeps the in-place
// condition).
Bytes pcp_of_png(const Bytes& png, const std::filesystem::path& name);
// A 320 x 200 picture with 256 palette entries, packed; a Failure names the source.
Bytes pcp_of_picture(const IndexedImage& image, const std::filesystem::path& name);

// Why F8 would refuse a PCX file, as a sentence; empty for one that it loads.
std::string pcx_fault_text(files::PcxProblem problem);

// The pixels and the palette as stored; a Failure for a file that F8 refuses.
IndexedImage picture_of_pcx(const Bytes& pcx, const std::filesystem::path& name);
// A PNG of 320 x 200 (see screen_picture_of_png) as the editor's export writes a PCX
// file.
Bytes pcx_of_png(const Bytes& png, const std::filesystem::path& name);
// A 320 x 200 picture with 256 palette entries as the export writes it.
Bytes pcx_of_picture(const IndexedImage& image);

// The indices and the 256-entry palette (missing entries black) of a PNG of 320 x 200:
// an indexed one as it is, a true-colour one of at most 256 colours with a palette of
// its colours in the order they first appear. A Failure otherwise.
IndexedImage screen_picture_of_png(const Bytes& png, const std::filesystem::path& name);

}  // namespace cli
