// Object records in the object buffer and the operations PUT, INS, TAKE and DEL.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace buffer {

// Buffer offset of record k's separator; nothing when the scan passes the end.
std::optional<int> find_record(int k);
void put_object();
enum class InsertResult { inserted, full, empty_buffer };
// Inserts a record of the size index with the pixels (row by row) before the
// highlighted object.
InsertResult insert_record(int size_index, std::span<const std::uint8_t> pixels);
void ins_object();
void take_object();
void del_question();
void delete_one();
void delete_all();

}  // namespace buffer
