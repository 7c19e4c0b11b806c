// The disk readiness check: before a file operation on drive A: or B: one sector is
// read, and a drive that cannot be read asks the user to retry or to abort. A hard
// disk (C: and later) is taken as ready without reading anything.
#include "files/disk_check.h"

#include "core/screen.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace files {

namespace {

constexpr std::uint8_t first_hard_disk = 2;  // C:
namespace scan = platform::scan;

void show_not_ready_question() {
  platform::beep();
  platform::mouse_hide();
  core::draw_message_box();
  core::print_text(22, 18, "Disk is not ready.");
  core::print_text(23, 19, "R-etry or A-bort");
  platform::mouse_show();
}

enum class Answer { retry, abort };

// Keys are told by their scan code, so case and shift do not matter.
Answer wait_for_answer() {
  for (;;) {
    const platform::Keystroke key = platform::read_key();
    if (key.scan_code == scan::r) return Answer::retry;
    if (key.scan_code == scan::a) return Answer::abort;
  }
}

}  // namespace

DiskCheck check_disk_ready() {
  const std::uint8_t drive = core::state().start_drive;
  if (drive >= first_hard_disk) return DiskCheck::ready;
  for (;;) {
    if (platform::disk_probe(drive, core::storage().picture.data())) return DiskCheck::ready;
    show_not_ready_question();
    if (wait_for_answer() == Answer::abort) return DiskCheck::aborted;
  }
}

}  // namespace files
