// Saving a file so that a failure never costs the file that was there: the new bytes go
// to a fresh temporary file beside it, which replaces it only once every byte is written
// and committed to the disk. Every saver of the editor writes its file through here.
//
// The temporary file is made exclusively and never through a link (a planted link
// under its name is left alone and another name taken); a target that is a link is
// written through and the link stays; a read-only target is refused and stays as it
// is; the file keeps its mode. Whatever fails, the temporary file is removed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/dos.h"

namespace core {

// write fills the temporary file and tells whether all of it went in.
bool save_file(std::string_view name, std::string_view temporary_name,
               const std::function<bool(platform::FileHandle)>& write);

// The bytes as the whole file.
bool write_file_atomically(std::string_view name, std::string_view temporary_name,
                           std::span<const std::uint8_t> bytes);

// One write of all the bytes; a short count (a full disk) is a failure.
bool write_all(platform::FileHandle file, std::span<const std::uint8_t> bytes);

}  // namespace core
