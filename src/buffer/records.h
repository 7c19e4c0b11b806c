// Object records in the object buffer and the operations PUT, INS, TAKE and DEL.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace buffer {

// Records are added only while bytes used is at most this.
constexpr int buffer_full_limit = 40000;

// Buffer offset of record k's separator; nothing when the scan passes the end.
std::optional<int> find_record(int k);
void put_object();
enum class InsertResult { inserted, full, empty_buffer };
// Inserts a record of the size index with the pixels (row by row) before the
// highlighted object.
InsertResult insert_record(int size_index, std::span<const std::uint8_t> pixels);
void ins_object();
// Ignored when there is no object to take, or in repair mode once the repaired object
// was taken; the menu pass then goes on with its tests.
enum class TakeResult { taken, ignored };
TakeResult take_object();
void del_question();
void delete_one();
void delete_all();

// "BUFFER IS FULL !" with its pauses and beep, then the strip redrawn.
void report_buffer_full();

}  // namespace buffer
