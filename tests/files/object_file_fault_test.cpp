// Why LOAD refuses a file: the first fault of a damaged file, and where it stands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/object_file.h"
#include "files/z4_image.h"
#include "support/case_name.h"

namespace {

using files::ObjectFileFault;
using Bytes = std::vector<std::uint8_t>;

// Two records: a 32x32 at offset 1 and a 16x16 at offset 1,027; the terminator at 1,285.
Bytes good() {
  // The pairs give size index and pixel value, the last argument the highlighted object. A record
  // is a separator, a size byte and its pixels: 2 + 1,024 = 1,026 bytes from offset 1, then 2 +
  // 256 = 258 bytes from 1,027 to 1,284.
  return files_testing::z4_file({{9, 5}, {1, 7}}, 1);
}

struct FaultCase {
  std::string name;
  std::function<void(Bytes&)> damage;
  ObjectFileFault fault;
  std::size_t offset;
  // Records passed before the fault: 0 for a fault inside the first record, 2 for one in the
  // trailer. A missing terminator also gives 0, because it is noticed before the records are
  // walked.
  int records;
};

class ObjectFileFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ObjectFileFaults, NameTheFirstFaultAndItsOffset) {
  Bytes file = good();
  GetParam().damage(file);
  const files::ObjectFileCheck check = files::check_object_file(file);
  EXPECT_EQ(check.fault, GetParam().fault);
  EXPECT_EQ(check.offset, GetParam().offset);
  EXPECT_EQ(check.records, GetParam().records);
  EXPECT_FALSE(files::object_file_valid(file));
}

constexpr std::size_t at_t = 1285;

// A bad size byte is reported at its record's start, 1,027, not at the changed byte 1,028. Size
// index 2 means 384 pixels, so the second record would run to 1,027 + 386 = 1,413, past the
// terminator. Bytes used is 1,284, or 0x0504, so clearing its low byte leaves 1,280.
INSTANTIATE_TEST_SUITE_P(
    Damaged, ObjectFileFaults,
    ::testing::Values(
        FaultCase{"TooShort", [](Bytes& f) { f.resize(775); }, ObjectFileFault::too_short, 0, 0},
        FaultCase{"TooLong", [](Bytes& f) { f.resize(42001); }, ObjectFileFault::too_long, 0, 0},
        FaultCase{"FirstByte", [](Bytes& f) { f[0] = 1; }, ObjectFileFault::first_byte_not_zero, 0,
                  0},
        FaultCase{"NoTerminator", [](Bytes& f) { f[at_t] = 7; }, ObjectFileFault::no_terminator,
                  at_t, 0},
        FaultCase{"NoSeparator", [](Bytes& f) { f[1027] = 5; }, ObjectFileFault::not_a_separator,
                  1027, 1},
        FaultCase{"SizeIndex", [](Bytes& f) { f[1028] = 10; }, ObjectFileFault::bad_size_index,
                  1027, 1},
        FaultCase{"ReservedPixel", [](Bytes& f) { f[300] = 171; }, ObjectFileFault::reserved_pixel,
                  300, 0},
        FaultCase{"RecordPastTerminator", [](Bytes& f) { f[1028] = 2; },
                  ObjectFileFault::record_past_terminator, 1027, 1},
        FaultCase{"Count", [](Bytes& f) { f[at_t + 1] = 3; }, ObjectFileFault::count_disagrees,
                  at_t + 1, 2},
        FaultCase{"Highlight", [](Bytes& f) { f[at_t + 2] = 2; },
                  ObjectFileFault::highlight_out_of_range, at_t + 2, 2},
        FaultCase{"BytesUsed", [](Bytes& f) { f[at_t + 3] = 0; },
                  ObjectFileFault::bytes_used_disagrees, at_t + 3, 2}),
    testing_support::case_name<FaultCase>);

TEST(ObjectFileCheck, AGoodFileHasNoFaultAndCountsItsRecords) {
  const files::ObjectFileCheck check = files::check_object_file(good());
  EXPECT_EQ(check.fault, ObjectFileFault::none);
  EXPECT_EQ(check.records, 2);
}

}  // namespace
