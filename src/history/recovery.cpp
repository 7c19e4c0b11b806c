// Writing, removing and reporting the recovery file. A failure never stops the editor:
// it leaves one line on the terminal, and the copy is tried again after the interval.
#include "history/recovery.h"

#include <optional>
#include <string>
#include <vector>

#include "buffer/strip.h"
#include "core/file_save.h"
#include "core/screen.h"
#include "files/object_file.h"
#include "history/snapshot.h"
#include "history/undo.h"
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/mouse.h"

namespace history {

namespace {

using Image = std::vector<std::uint8_t>;

// A copy that was there at start-up; nothing for its objects when LOAD cannot read it.
struct FoundCopy {
  std::string name;
  std::optional<int> objects;
};
std::vector<FoundCopy> found_copies;

// This run's copy on the disk: its name and what it holds.
struct OwnCopy {
  std::string name;
  Image image;
};

struct RecoveryState {
  bool started = false;
  Image matched;  // what the last SAVE or LOAD left, or start-up
  Image current;  // the objects as they were when last looked at
  std::optional<OwnCopy> own_copy;
  std::uint32_t seen_event = 0;
  bool pending = false;
  std::uint32_t pending_since = 0;
  bool failure_told = false;
};
RecoveryState recovery_state;

constexpr int found_message_pauses = 3;  // as long as LOAD's messages
constexpr int message_first_column = 16;
constexpr int message_columns = 22;

void tell(const std::string& line) {
  platform::write_standard_error("vgasprite: " + line + "\n");
}

std::string objects_text(int count) {
  if (count == 0) return "a palette that was not saved; LOAD brings it back";
  const std::string objects = count == 1 ? "1 object" : std::to_string(count) + " objects";
  return objects + " and a palette that were not saved; LOAD brings them back";
}

std::optional<Image> read_copy(const std::string& name) {
  const std::optional<platform::FileHandle> file =
      platform::file_open(name, platform::Access::read);
  if (!file) return std::nullopt;
  Image bytes(files::largest_object_file + 1);
  const std::optional<std::uint32_t> count =
      platform::file_read(*file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  platform::file_close(*file);
  bytes.resize(count.value_or(0));
  return bytes;
}

// When the copy of that name was last changed; nothing when there is none.
std::optional<std::uint32_t> copy_date_time(const std::string& name) {
  const std::optional<platform::FileHandle> file =
      platform::file_open(name, platform::Access::read);
  if (!file) return std::nullopt;
  const std::optional<std::uint32_t> date_time = platform::file_date_time(*file);
  platform::file_close(*file);
  return date_time.value_or(0);
}

std::string found_copy_text(const FoundCopy& copy) {
  if (!copy.objects) return copy.name + " is here, but LOAD cannot read it.";
  return copy.name + " holds " + objects_text(*copy.objects) + ".";
}

// The message box's two inner rows, each line centred.
void show_two_line_message(const std::string& first, const std::string& second) {
  const auto column = [](const std::string& text) {
    return message_first_column + (message_columns - static_cast<int>(text.size())) / 2;
  };
  platform::mouse_hide();
  core::draw_message_box();
  core::print_text(22, column(first), first);
  core::print_text(23, column(second), second);
  platform::mouse_show();
}

std::string objects_message(int count) {
  return std::to_string(count) + (count == 1 ? " OBJECT" : " OBJECTS");
}

}  // namespace

std::string recovery_copy_name(int number) {
  if (number == 0) return std::string(recovery_file_name);
  return "RECOVER" + std::to_string(number) + ".Z4";
}

namespace {

// The copy's own spelling of a name of the copies, or nothing for another name.
std::optional<std::string> copy_name_of(std::string_view dos_name) {
  for (int number = 0; number <= numbered_recovery_copies; ++number) {
    std::string name = recovery_copy_name(number);
    if (platform::same_name(dos_name, name)) return name;
  }
  return std::nullopt;
}

}  // namespace

bool is_recovery_copy_name(std::string_view dos_name) {
  return copy_name_of(dos_name).has_value();
}

void report_found_copies() {
  found_copies.clear();
  for (int number = 0; number <= numbered_recovery_copies; ++number) {
    const std::string name = recovery_copy_name(number);
    const std::optional<Image> bytes = read_copy(name);
    if (!bytes) continue;
    FoundCopy copy{name, std::nullopt};
    if (files::object_file_valid(*bytes)) {
      copy.objects = (*bytes)[bytes->size() - files::object_file_trailer + 1];
    }
    tell(found_copy_text(copy));
    found_copies.push_back(copy);
  }
}

void show_found_copies() {
  for (const FoundCopy& copy : found_copies) {
    if (copy.objects) {
      show_two_line_message(copy.name + " HOLDS", objects_message(*copy.objects));
    } else {
      show_two_line_message(copy.name, "CANNOT BE READ");
    }
    core::pause_times(found_message_pauses);
    core::clear_bottom_band();
    buffer::redraw_strip();
  }
}

namespace {

void remove_own_copy() {
  if (recovery_state.own_copy) platform::file_delete(recovery_state.own_copy->name);
  recovery_state.own_copy.reset();
}

// A SAVE leaves the objects in a file of their own: this run's copy goes, and only that
// one. A LOAD of a copy makes it this run's; a file of such a name from outside the
// current directory is no copy.
void note_file_event() {
  const files::ObjectFileEvent& event = files::last_object_file_event();
  if (event.number == recovery_state.seen_event) return;
  recovery_state.seen_event = event.number;
  recovery_state.matched = event.image;
  const std::optional<std::string> copy_name =
      event.place == files::ObjectFileEvent::Place::current_directory ? copy_name_of(event.name)
                                                                      : std::nullopt;
  if (event.kind == files::ObjectFileEvent::Kind::loaded && copy_name) {
    recovery_state.own_copy = OwnCopy{*copy_name, event.image};
  } else if (event.kind == files::ObjectFileEvent::Kind::saved) {
    remove_own_copy();
  }
}

// Whether the objects differ both from what the last SAVE or LOAD left and from this
// run's copy.
bool copy_needed() {
  const Image& now = recovery_state.current;
  const std::optional<OwnCopy>& own = recovery_state.own_copy;
  return !same_objects(now, recovery_state.matched) && !(own && same_objects(now, own->image));
}

void take_note(std::uint32_t now_ticks) {
  note_file_event();
  recovery_state.current = object_file_now();
  if (!copy_needed()) {
    recovery_state.pending = false;
  } else if (!recovery_state.pending) {
    recovery_state.pending = true;
    recovery_state.pending_since = now_ticks;
  }
}

// This run's copy keeps its name; a new one takes the first free name, RECOVER.Z4 first,
// and past nine the oldest of the numbered copies.
std::string name_for_copy() {
  if (recovery_state.own_copy) return recovery_state.own_copy->name;
  std::string oldest;
  std::uint32_t oldest_time = 0;
  for (int number = 0; number <= numbered_recovery_copies; ++number) {
    const std::string name = recovery_copy_name(number);
    const std::optional<std::uint32_t> changed = copy_date_time(name);
    if (!changed) return name;
    if (number > 0 && (oldest.empty() || *changed < oldest_time)) {
      oldest = name;
      oldest_time = *changed;
    }
  }
  return oldest;
}

// The copy under this run's name; on a failure the terminal's line says so, ending in
// what became of the objects.
bool write_copy(const Image& image, std::string_view if_not) {
  const std::string name = name_for_copy();
  if (core::write_file_atomically(name, recovery_temporary_name, image)) {
    recovery_state.own_copy = OwnCopy{name, image};
    recovery_state.pending = false;
    recovery_state.failure_told = false;
    return true;
  }
  if (!if_not.empty()) {
    tell("cannot write " + name + "; the objects that were not saved are " + std::string(if_not));
  }
  return false;
}

// While the program goes on, the first failure of a run of them is told.
bool write_copy_while_running(const Image& image) {
  if (write_copy(image, recovery_state.failure_told ? "" : "only in memory.")) return true;
  recovery_state.failure_told = true;
  return false;
}

// The objects as they are, or the last complete command's when a command was ended in
// the middle (its buffer may be in no state a Z4 file holds).
Image objects_to_keep() {
  return files::object_file_valid(recovery_state.current) ? recovery_state.current
                                                          : object_file_of(committed_state());
}

}  // namespace

void start_recovery() {
  if (!history_started()) return;
  recovery_state = RecoveryState{};
  recovery_state.started = true;
  recovery_state.seen_event = files::last_object_file_event().number;
  recovery_state.current = object_file_now();
  recovery_state.matched = recovery_state.current;
}

// A command at work between two of its own waits may leave the buffer in a state that
// no Z4 file holds; the copy then waits for the next tick.
void tend_recovery(std::uint32_t now_ticks) {
  if (!recovery_state.started) return;
  take_note(now_ticks);
  if (!recovery_state.pending) return;
  if (now_ticks - recovery_state.pending_since < recovery_interval_ticks) return;
  if (!files::object_file_valid(recovery_state.current)) return;
  // The copy is tried again after the interval.
  if (!write_copy_while_running(recovery_state.current)) recovery_state.pending_since = now_ticks;
}

// Ended in the middle of a command, the copy holds the last complete one.
bool write_recovery_on_way_out() {
  if (!recovery_state.started) return true;
  take_note(0);
  if (!copy_needed()) return true;
  return write_copy(objects_to_keep(), "lost.");
}

// While the program goes on: a failure is told once, as the interval's failures are.
void write_recovery_now() {
  if (!recovery_state.started) return;
  take_note(0);
  if (copy_needed()) write_copy_while_running(objects_to_keep());
}

void reset_recovery_state() {
  recovery_state = RecoveryState{};
  found_copies.clear();
}

}  // namespace history
