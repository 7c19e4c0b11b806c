// What the fuzz targets of the import share: the options of a run and the check of the
// Z4 file that the import writes.
#pragma once

#include "cli/object_sheet.h"
#include "cli/sheet_import.h"
#include "files/object_file.h"
#include "fuzz_support.h"

namespace fuzz_support {

// Cells of one size (0: each frame one object), empty ones kept for every other size.
inline cli::ImportOptions import_options(int size_index) {
  cli::ImportOptions options;
  options.size_index = size_index;
  options.keep_empty = size_index % 2 == 0;
  return options;
}

// The objects that an import makes, unless it refuses them with a Failure, are a Z4 file
// that LOAD takes.
template <typename Import>
void check_import_loads(const Import& import) {
  try {
    const cli::ObjectFile file = import();
    const cli::Bytes z4 = cli::object_file_bytes(file.objects, file.palette);
    check(files::object_file_valid(z4), "LOAD takes what the import writes");
  } catch (const cli::Failure&) {
  }
}

}  // namespace fuzz_support
