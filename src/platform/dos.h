// DOS: files of the current directory, the interrupt vectors we take over, exit.
//
// Names are fixed-width templates: up to eight name characters, blanks filling the
// field, then the extension, ended by a zero byte (or the end of the view). The DOS
// short-name rules drop the blanks. A name that DOS could not hold in the current
// directory (a path separator, a drive, "..", a character outside the short-name set)
// makes the operation fail, so no typed name reaches outside the current directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using FileHandle = int;
enum class Access { read, write, read_write };
enum class SeekFrom { start, current, end };

std::optional<FileHandle> file_open(std::string_view name, Access access);
// Opens a file of the program's own data directory for reading, as a program finds
// files beside its executable. Fails when no data directory is set (see machine.h).
std::optional<FileHandle> file_open_program_data(std::string_view name);
// For the program's own lines on the terminal: the host's full path of an open file, and
// the folders where a file of the program is looked for, the current directory first and
// then those of file_open_program_data, each once.
std::string file_place(FileHandle file);
std::vector<std::string> program_file_places();
std::optional<FileHandle> file_create(std::string_view name);
std::optional<FileHandle> file_create_new(std::string_view name);
// The count actually transferred; nothing on failure.
std::optional<std::uint32_t> file_read(FileHandle file, std::uint8_t* data, std::uint32_t count);
std::optional<std::uint32_t> file_write(FileHandle file, const std::uint8_t* data,
                                        std::uint32_t count);
// The new position from the start of the file.
std::optional<std::uint32_t> file_seek(FileHandle file, std::int32_t offset, SeekFrom from);
// DOS function 57h: the date and time of the file's last change, packed as DOS keeps
// them (date in the high word, time in the low word), so a later change compares
// greater.
std::optional<std::uint32_t> file_date_time(FileHandle file);
// Commits what was written to the disk (DOS function 68h).
bool file_commit(FileHandle file);
bool file_close(FileHandle file);
// DOS functions 56h and 41h. A rename replaces an existing file of the new name.
bool file_rename(std::string_view old_name, std::string_view new_name);
bool file_delete(std::string_view name);

// A new file that is to take the place of the file of the name, or to become it when
// there is none: made fresh and exclusively, never through a link, under the temporary
// name in the folder where that file lies (beside a link's final target), or under the
// same name with the last character 1..9 when it is taken. Fails when the file of the
// name is read-only or no regular file, and when no name is free.
std::optional<FileHandle> file_create_replacement(std::string_view name,
                                                  std::string_view temporary_name);
// Closes a file made by file_create_replacement and renames it over the file it was made
// for, which keeps its mode; a link stays and names the new file. When that fails, or
// the file has become read-only, the new file is removed and the old one stays.
bool file_close_replacing(FileHandle file);
// Closes a file made by file_create_replacement and removes it.
void file_close_abandoning(FileHandle file);

// Directory search over the current directory, case-insensitive as DOS. The name of
// the entry found stands in the transfer area as an upper-case 8.3 name.
bool find_first(std::string_view pattern);
bool find_next();
std::string found_name();

// The short name that a template folds to ("NAME.Z4"), or nothing when DOS could not
// hold it in the current directory.
std::optional<std::string> fold_name(std::string_view name);

std::uint8_t get_current_drive();
// One-sector read of logical sector 20 of the drive; false when the drive is not ready.
bool disk_probe(std::uint8_t drive, std::uint8_t* sector);

using InterruptHandler = void (*)();
constexpr std::uint8_t vector_break = 0x23;
constexpr std::uint8_t vector_critical_error = 0x24;
// The user timer tick, which the BIOS calls on every tick of the timer chip (about 18.2 a
// second). Time passes here only in the program's waits and status polls, so the handler
// runs from there: once for the ticks that passed since it last ran, never inside itself.
// It must not wait.
constexpr std::uint8_t vector_timer_tick = 0x1C;
InterruptHandler get_vector(std::uint8_t number);
void set_vector(std::uint8_t number, InterruptHandler handler);

// INT 2Fh function 168Eh, sub-function 0: the title of the window the program runs in,
// as Windows shows it for a DOS program in a window; an empty title gives the window
// its own title back.
void set_application_title(std::string_view title);

// Function 40h on handle 2, the standard error device: here the terminal the program was
// started from, not the screen.
void write_standard_error(std::string_view text);

// Ends the program: unwinds to the host's entry with the status.
struct ProgramExit {
  int status;
};
[[noreturn]] void exit_program(int status);

// The 80386 flags test: loads the flags register with the value and reads it back.
std::uint16_t load_and_read_flags(std::uint16_t value);

}  // namespace platform
