// Writing, removing and reporting the recovery file. A failure never stops the editor:
// it leaves one line on the terminal, and the copy is tried again after the interval.
#include "history/recovery.h"

#include <optional>
#include <string>
#include <vector>

#include "core/file_save.h"
#include "files/object_file.h"
#include "history/snapshot.h"
#include "history/undo.h"
#include "platform/dos.h"

namespace history {

namespace {

using Image = std::vector<std::uint8_t>;

struct RecoveryState {
  bool started = false;
  Image matched;  // what the last SAVE or LOAD left, or start-up
  Image current;  // the state on record
  Image written;  // what this run left in the recovery file; empty for nothing
  std::uint64_t seen_generation = 0;
  std::uint32_t seen_event = 0;
  bool pending = false;
  std::uint32_t pending_since = 0;
  bool failure_told = false;
};
RecoveryState recovery_state;

void tell(const std::string& line) {
  platform::write_standard_error("vgasprite: " + line + "\n");
}

std::string objects_text(int count) {
  if (count == 0) return "a palette that was not saved; LOAD brings it back";
  const std::string objects = count == 1 ? "1 object" : std::to_string(count) + " objects";
  return objects + " and a palette that were not saved; LOAD brings them back";
}

}  // namespace

void report_found_copy() {
  const std::optional<platform::FileHandle> file =
      platform::file_open(recovery_file_name, platform::Access::read);
  if (!file) return;
  Image bytes(files::largest_object_file + 1);
  const std::optional<std::uint32_t> count =
      platform::file_read(*file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  platform::file_close(*file);
  bytes.resize(count.value_or(0));
  if (!files::object_file_valid(bytes)) {
    tell(std::string(recovery_file_name) + " is here, but LOAD cannot read it.");
    return;
  }
  tell(std::string(recovery_file_name) + " holds " +
       objects_text(bytes[bytes.size() - files::object_file_trailer + 1]) + ".");
}

namespace {

// A SAVE leaves the objects in a file of their own: the copy goes, unless that file is
// the recovery file itself. A LOAD of the recovery file finds the copy there; a file of
// that name from outside the current directory is not the copy.
void note_file_event() {
  const files::ObjectFileEvent& event = files::last_object_file_event();
  if (event.number == recovery_state.seen_event) return;
  recovery_state.seen_event = event.number;
  recovery_state.matched = event.image;
  const bool the_copy = event.place == files::ObjectFileEvent::Place::current_directory &&
                        event.name == recovery_file_name;
  if (the_copy) {
    recovery_state.written = event.image;
  } else if (event.kind == files::ObjectFileEvent::Kind::saved) {
    platform::file_delete(recovery_file_name);
    recovery_state.written.clear();
  }
}

void note_committed_state() {
  if (committed_generation() == recovery_state.seen_generation) return;
  recovery_state.seen_generation = committed_generation();
  recovery_state.current = object_file_of(committed_state());
}

bool copy_needed() {
  return !same_objects(recovery_state.current, recovery_state.matched) &&
         !same_objects(recovery_state.current, recovery_state.written);
}

void take_note(std::uint32_t now_ticks) {
  note_file_event();
  note_committed_state();
  if (!copy_needed()) {
    recovery_state.pending = false;
  } else if (!recovery_state.pending) {
    recovery_state.pending = true;
    recovery_state.pending_since = now_ticks;
  }
}

bool write_copy() {
  const Image& image = recovery_state.current;
  const bool written =
      files::object_file_valid(image) &&
      core::write_file_atomically(recovery_file_name, recovery_temporary_name, image);
  if (written) {
    recovery_state.written = image;
    recovery_state.pending = false;
    recovery_state.failure_told = false;
  } else if (!recovery_state.failure_told) {
    tell("cannot write " + std::string(recovery_file_name) +
         "; the objects that were not saved are only in memory.");
    recovery_state.failure_told = true;
  }
  return written;
}

}  // namespace

void start_recovery() {
  if (!history_started()) return;
  recovery_state = RecoveryState{};
  recovery_state.started = true;
  recovery_state.seen_event = files::last_object_file_event().number;
  recovery_state.seen_generation = committed_generation();
  recovery_state.current = object_file_of(committed_state());
  recovery_state.matched = recovery_state.current;
}

void tend_recovery(std::uint32_t now_ticks) {
  if (!recovery_state.started) return;
  take_note(now_ticks);
  if (!recovery_state.pending) return;
  if (now_ticks - recovery_state.pending_since < recovery_interval_ticks) return;
  if (!write_copy()) recovery_state.pending_since = now_ticks;
}

void write_recovery_on_way_out() {
  if (!recovery_state.started) return;
  take_note(0);
  if (copy_needed()) write_copy();
}

void reset_recovery_state() {
  recovery_state = RecoveryState{};
}

}  // namespace history
