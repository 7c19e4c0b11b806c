// The PCP decoder at the limits of its codes, its refusal of damaged streams, and the
// packer's round trip.
#include "pictures/pcp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pictures/exit_picture.h"
#include "pictures/pcp_packer.h"
#include "pictures/pcp_stream.h"
#include "support/bytes.h"
#include "support/case_name.h"
#include "support/harness.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using pictures::Unpacked;
using pictures_testing::PcpStream;
using testing_support::join;
using testing_support::PrintTo;

// Fills the work area before each decoding, so that a byte which still holds it afterwards counts
// as not written.
constexpr std::uint8_t untouched = 0xEE;

// The decoder's result together with the area it worked in. The output grows from the start of the
// area, while the stream lies at its far end, with its last byte just before pcp_stream_end. The
// area is on the heap because it is larger than a whole picture.
struct Unpacking {
  pictures::UnpackResult result;
  std::unique_ptr<pictures::PcpWorkArea> area;
  Bytes output() const { return Bytes(area->begin(), area->begin() + result.bytes_written); }
};

Unpacking unpack(const Bytes& stream) {
  Unpacking unpacking{{}, std::make_unique<pictures::PcpWorkArea>()};
  // This has to come before the decoding; the checks for stray writes compare against this
  // filling.
  unpacking.area->fill(untouched);
  unpacking.result = pictures::unpack_pcp_stream(stream, *unpacking.area);
  return unpacking;
}

Bytes repeat(std::uint8_t byte, std::size_t count) {
  // Parentheses, not braces: Bytes{count, byte} would be a list of two elements.
  return Bytes(count, byte);
}

// Bytes that no code packs much: a linear congruential sequence.
Bytes noise(std::size_t count, std::uint32_t seed) {
  Bytes bytes(count);
  for (std::uint8_t& byte : bytes) {
    // Unsigned arithmetic wraps at 32 bits, as the sequence needs. The byte is taken from bits 16
    // to 23, since the low bits of such a sequence repeat after a few steps. The same seed gives
    // the same bytes, so a test can build its expected content by a second call.
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(seed >> 16);
  }
  return bytes;
}

// Runs of 511 and one shorter run: count bytes of the value.
PcpStream& runs_of(PcpStream& stream, std::size_t count, std::uint8_t byte) {
  // 511 is the longest run a single code can hold: 2^8 + 255.
  for (; count >= 511; count -= 511) stream.run(7, 255, byte);
  if (count >= 2) {
    // k is chosen so that 2 << k is the largest power of two not above count. For 17 the bit width
    // is 5, so k is 3 and extra is 17 - 16 = 1; for 510, the largest rest, k is 7 and extra 254.
    const int k = static_cast<int>(std::bit_width(count)) - 2;
    stream.run(k, static_cast<int>(count) - (2 << k), byte);
  } else if (count == 1) {
    // The shortest run code gives two bytes, so a single byte left over must be a literal.
    stream.literal(byte);
  }
  return stream;
}

// The literal 'A', count bytes 'B' in runs, then the copy code.
PcpStream copy_after_a_and_bs(std::size_t count, int k, int extra, int more) {
  PcpStream stream;
  stream.literal('A');
  // The output holds count + 1 bytes here, so a copy at distance count + 1 begins exactly at the
  // 'A'. A distance one too short would give 'B' first, and one too long would reach before the
  // start. The chain yields a reference to the local stream, which the return by value copies out.
  return runs_of(stream, count, 'B').copy(k, extra, more);
}

// Codes at their limits.

struct CodeCase {
  const char* name;
  // Called inside the test, so expectations in the lambda belong to that test; expected is already
  // built when the suite is set up.
  std::function<PcpStream()> stream;
  Bytes expected;
};

class Codes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Codes, UnpackToTheirBytes) {
  const Unpacking unpacking = unpack(GetParam().stream().bytes());
  // Incomplete is the right answer here: the stream ended after whole codes, but the output is
  // shorter than a picture.
  EXPECT_EQ(unpacking.result.status, Unpacked::incomplete);
  EXPECT_EQ(unpacking.output(), GetParam().expected);
  // The byte just behind the output shows that the last run or copy did not write one too many.
  EXPECT_EQ((*unpacking.area)[unpacking.result.bytes_written], untouched);
}

// A literal, runs and literals so that the eleven distance bits of a following copy
// code with k = 7 begin at the last bit of a byte and so fill three bytes.
struct Prepared {
  PcpStream stream;
  std::size_t output;
};

Prepared distance_field_at_last_bit() {
  // 2,100 is the 'A' and the 2,099 'B's; each filler literal below adds one to it.
  Prepared prepared{PcpStream(), 2100};
  prepared.stream.literal('A');
  runs_of(prepared.stream, 2099, 'B');
  // A literal takes nine bits and so moves the position within the byte by one, which reaches any
  // position after at most seven. The codes so far take 111 bits; three literals make it 138, and
  // 138 + 5 leaves 7 when divided by 8.
  while ((prepared.stream.bit_length() + 5) % 8 != 7) {
    prepared.stream.literal('C');
    ++prepared.output;
  }
  return prepared;
}

// Each k covers run lengths 2^(k+1) to 2^(k+2) - 1, so the run cases stand at the ends of such
// ranges. Copy distances start at 3 for k = 0, 19 for k = 1 and 2035 for k = 7, which makes 18 the
// last distance of k = 0 and 4082 = 2035 + 2047 the farthest. The copy of five at distance three
// reads bytes it has just written, so it has to go byte by byte from the front.
INSTANTIATE_TEST_SUITE_P(
    Limits, Codes,
    ::testing::Values(
        CodeCase{"RunOfTwo", [] { return PcpStream().run(0, 0, 7); }, repeat(7, 2)},
        CodeCase{"RunOfThree", [] { return PcpStream().run(0, 1, 7); }, repeat(7, 3)},
        CodeCase{"RunOfFour", [] { return PcpStream().run(1, 0, 7); }, repeat(7, 4)},
        CodeCase{"RunOfFive", [] { return PcpStream().run(1, 1, 7); }, repeat(7, 5)},
        CodeCase{"RunOfSix", [] { return PcpStream().run(1, 2, 7); }, repeat(7, 6)},
        CodeCase{"RunOf255", [] { return PcpStream().run(6, 127, 9); }, repeat(9, 255)},
        CodeCase{"RunOf256", [] { return PcpStream().run(7, 0, 9); }, repeat(9, 256)},
        CodeCase{"RunOf511", [] { return PcpStream().run(7, 255, 9); }, repeat(9, 511)},
        CodeCase{"CopyAtDistanceThreeOfTwo",
                 [] { return PcpStream().literal('x').literal('y').literal('z').copy(0, 0, 0); },
                 Bytes{'x', 'y', 'z', 'x', 'y'}},
        CodeCase{"CopyOfFiveRepeatsWhatItWrote",
                 [] { return PcpStream().literal('x').literal('y').literal('z').copy(0, 0, 3); },
                 Bytes{'x', 'y', 'z', 'x', 'y', 'z', 'x', 'y'}},
        CodeCase{"CopyAtDistance18", [] { return copy_after_a_and_bs(17, 0, 15, 0); },
                 join({{'A'}, repeat('B', 17), {'A', 'B'}})},
        CodeCase{"CopyAtDistance19", [] { return copy_after_a_and_bs(18, 1, 0, 1); },
                 join({{'A'}, repeat('B', 18), {'A', 'B', 'B'}})},
        CodeCase{"CopyAtDistance2035", [] { return copy_after_a_and_bs(2034, 7, 0, 2); },
                 join({{'A'}, repeat('B', 2034), {'A', 'B', 'B', 'B'}})},
        CodeCase{"CopyAtDistance4082", [] { return copy_after_a_and_bs(4081, 7, 2047, 0); },
                 join({{'A'}, repeat('B', 4081), {'A', 'B'}})},
        CodeCase{"DistanceFieldAcrossThreeBytes",
                 [] {
                   Prepared prepared = distance_field_at_last_bit();
                   // Two bits of kind and three of k come before the distance field.
                   EXPECT_EQ((prepared.stream.bit_length() + 5) % 8, 7u)
                       << "the distance field begins at the last bit of a byte";
                   // With three fillers the output is 2,103 bytes, so extra is 68 and the copy
                   // starts at the 'A'. The field then has one bit in the first byte, eight in the
                   // second and two in the third.
                   return prepared.stream.copy(7, static_cast<int>(prepared.output) - 2035, 0);
                 },
                 [] {
                   const std::size_t filler = distance_field_at_last_bit().output - 2100;
                   return join({{'A'}, repeat('B', 2099), repeat('C', filler), {'A', 'B'}});
                 }()}),
    testing_support::case_name<CodeCase>);

// The end of the stream: no end code, spare bits never taken for a code.

struct EndCase {
  const char* name;
  int literals;
  bool spare_bits_set;
};

class StreamEnd : public ::testing::TestWithParam<EndCase> {};

// Spare bits look like the start of a code: a 0 begins a literal, and 11 begins a copy. The
// decoder must see that the rest of the code is missing and write nothing for it.
TEST_P(StreamEnd, UnpacksEveryCodeAndNothingMore) {
  PcpStream stream;
  Bytes expected;
  for (int i = 0; i < GetParam().literals; ++i) {
    stream.literal(static_cast<std::uint8_t>(0x41 + i));
    expected.push_back(static_cast<std::uint8_t>(0x41 + i));
  }
  // This comes after the last literal because it fills up the byte that literal ended in.
  if (GetParam().spare_bits_set) stream.spare_bits_set();
  const Unpacking unpacking = unpack(stream.bytes());
  EXPECT_EQ(unpacking.result.status, Unpacked::incomplete);
  EXPECT_EQ(unpacking.output(), expected);
}

// n literals leave (8 - n % 8) % 8 spare bits: one to seven for n = 7 down to 1.
INSTANTIATE_TEST_SUITE_P(
    SpareBits, StreamEnd,
    ::testing::Values(EndCase{"SevenSpare", 1, false}, EndCase{"FourSpare", 4, false},
                      EndCase{"OneSpare", 7, false}, EndCase{"EndsOnByteBoundary", 8, false},
                      EndCase{"SevenSpareSet", 1, true}, EndCase{"ThreeSpareSet", 5, true},
                      EndCase{"OneSpareSet", 7, true}),
    testing_support::case_name<EndCase>);

TEST(StreamEnd, ACodeCutShortByTheEndProducesNothing) {
  Bytes stream = PcpStream().literal(1).literal(2).run(7, 255, 3).bytes();
  // What is left of the run is its kind, k and extra, 13 bits, and one bit of the byte to repeat.
  // The length is known, but nothing may be written.
  stream.pop_back();  // 32 of the 39 bits: the run lacks its byte
  const Unpacking unpacking = unpack(stream);
  EXPECT_EQ(unpacking.result.status, Unpacked::incomplete);
  EXPECT_EQ(unpacking.output(), (Bytes{1, 2}));
}

TEST(StreamEnd, AnEmptyStreamUnpacksToNothing) {
  const Unpacking unpacking = unpack({});
  EXPECT_EQ(unpacking.result.status, Unpacked::incomplete);
  EXPECT_EQ(unpacking.result.bytes_written, 0u);
}

TEST(StreamEnd, AWholePictureIsComplete) {
  PcpStream stream;
  // Only the number of bytes written makes a stream complete; there is no end code that could say
  // so.
  runs_of(stream, pictures::pcp_unpacked_bytes, 5);
  const Unpacking unpacking = unpack(stream.bytes());
  EXPECT_EQ(unpacking.result.status, Unpacked::complete);
  EXPECT_EQ(unpacking.output(), repeat(5, pictures::pcp_unpacked_bytes));
}

// Damaged streams stop at the code that would write where it must not.

struct DamageCase {
  const char* name;
  std::function<PcpStream()> stream;
  // What the codes before the bad one gave. The bad code itself adds nothing, not even the part of
  // it that would have fitted.
  std::size_t bytes_written;
};

class Damaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, AreRefusedAtTheBadCode) {
  const Bytes stream = GetParam().stream().bytes();
  const Unpacking unpacking = unpack(stream);
  EXPECT_EQ(unpacking.result.status, Unpacked::damaged);
  EXPECT_EQ(unpacking.result.bytes_written, GetParam().bytes_written);
  // The stream's first byte lies here. The gap between the output and this point must still hold
  // the filling; when the output has already grown past it, over codes that were read, the loop
  // has nothing to check.
  const std::size_t stream_start = pictures::pcp_stream_end - stream.size();
  for (std::size_t i = unpacking.result.bytes_written; i < stream_start; ++i) {
    ASSERT_EQ((*unpacking.area)[i], untouched) << "offset " << i;
  }
}

// The copies reach one byte before the output's start: distance 3 with two bytes written, and 4082
// with 4,081. In RunPastThePicture 126 runs give 64,386 bytes, and one more run of 511 would pass
// the end of the picture.
INSTANTIATE_TEST_SUITE_P(
    Streams, Damaged,
    ::testing::Values(
        DamageCase{"CopyFromAnEmptyOutput", [] { return PcpStream().copy(0, 0, 0); }, 0},
        DamageCase{"CopyFromBeforeTheStart",
                   [] { return PcpStream().literal(1).literal(2).copy(0, 0, 3); }, 2},
        DamageCase{"FarCopyFromBeforeTheStart",
                   [] {
                     PcpStream stream;
                     // runs_of returns a reference to the local stream, but the lambda's deduced
                     // return type drops the reference, so a copy leaves the lambda.
                     return runs_of(stream, 4081, 1).copy(7, 2047, 0);
                   },
                   4081},
        DamageCase{"RunPastThePicture",
                   [] {
                     PcpStream stream;
                     return runs_of(stream, 126 * 511, 1).run(7, 255, 2);
                   },
                   126 * 511},
        DamageCase{"LiteralAfterAFullPicture",
                   [] {
                     PcpStream stream;
                     return runs_of(stream, pictures::pcp_unpacked_bytes, 1).literal(2);
                   },
                   pictures::pcp_unpacked_bytes}),
    testing_support::case_name<DamageCase>);

// A picture whose last 1,000 bytes take more room packed than unpacked: in place, its
// output would run into the part of the stream not yet read.
constexpr std::size_t noisy_end = 1000;

Bytes picture_with_noisy_end() {
  return join({repeat(3, pictures::pcp_unpacked_bytes - noisy_end), noise(noisy_end, 7)});
}

TEST(Damaged, OutputIsNeverWrittenOverUnreadInput) {
  PcpStream stream;
  runs_of(stream, pictures::pcp_unpacked_bytes - noisy_end, 3);
  // The 1,000 literals take 9,000 bits, which is 1,125 bytes of stream for 1,000 bytes of output.
  // With the stream at the end of the area, the output gets ahead of the reader.
  for (const std::uint8_t byte : noise(noisy_end, 7)) stream.literal(byte);
  const Bytes& bytes = stream.bytes();
  const Unpacking unpacking = unpack(bytes);
  EXPECT_EQ(unpacking.result.status, Unpacked::damaged);
  const Bytes written = unpacking.output();
  const Bytes picture = picture_with_noisy_end();
  // The decoder may stop early, but what it wrote up to then has to be the beginning of the
  // picture.
  EXPECT_TRUE(std::equal(written.begin(), written.end(), picture.begin()));
  // What the decoder had not read yet is still there.
  const std::size_t stream_start = pictures::pcp_stream_end - bytes.size();
  // Output may lie over codes already read, so the comparison starts behind the output or at the
  // stream's first byte, whichever is farther on.
  const std::size_t first_intact = std::max(unpacking.result.bytes_written, stream_start);
  for (std::size_t i = first_intact; i < pictures::pcp_stream_end; ++i) {
    ASSERT_EQ((*unpacking.area)[i], bytes[i - stream_start]) << "offset " << i;
  }
}

TEST(Damaged, AStreamLongerThanTheWorkAreaAllowsIsNotRead) {
  // The stream has to end at pcp_stream_end, so one byte more would put its start one byte before
  // the area.
  const Unpacking unpacking = unpack(repeat(0, pictures::pcp_stream_end + 1));
  EXPECT_EQ(unpacking.result.status, Unpacked::not_read);
  EXPECT_TRUE(std::all_of(unpacking.area->begin(), unpacking.area->end(),
                          [](std::uint8_t byte) { return byte == untouched; }));
}

// The same limit for a file: the reader must not place it below the start of the work
// area. The area stands inside a larger block, so a read that went outside it shows.
TEST(Damaged, AFileLongerThanTheWorkAreaAllowsIsNotRead) {
  testing_support::Harness harness;
  harness.write_file("BIG.PCP", repeat(0, pictures::pcp_stream_end + 1));
  constexpr std::size_t margin = 4096;
  // The filled margins on both sides belong to the same vector, so a misplaced read of up to 4,096
  // bytes lands in memory the test owns and can inspect.
  std::vector<std::uint8_t> block(margin + pictures::pcp_work_area_bytes + margin, untouched);
  const std::span<std::uint8_t, pictures::pcp_work_area_bytes> area(block.data() + margin,
                                                                    pictures::pcp_work_area_bytes);

  EXPECT_EQ(pictures::unpack_pcp("BIG.PCP", area).status, Unpacked::not_read);
  EXPECT_TRUE(
      std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == untouched; }));
}

// The same from a file: one longer than the work area allows is not read at all.
TEST(Damaged, AFileAtTheLimitIsReadAndOneByteLongerIsNot) {
  testing_support::Harness harness;
  harness.write_file("LONG.PCP", repeat(0, pictures::pcp_stream_end + 1));
  harness.write_file("EXACT.PCP", repeat(0, pictures::pcp_stream_end));
  auto area = std::make_unique<pictures::PcpWorkArea>();
  area->fill(untouched);
  EXPECT_EQ(pictures::unpack_pcp("long.pcp", *area).status, Unpacked::not_read);
  EXPECT_TRUE(
      std::all_of(area->begin(), area->end(), [](std::uint8_t byte) { return byte == untouched; }));
  // 64,800 zero bytes are 57,600 literals of 0: read, and the output overruns nothing.
  const pictures::UnpackResult exact = pictures::unpack_pcp("exact.pcp", *area);
  // This stream starts at offset 0 of the area, the same place as the output. After n literals the
  // reader stands at 9n / 8 bytes and the output at n, so the reader stays ahead.
  EXPECT_EQ(exact.status, Unpacked::incomplete);
  EXPECT_EQ(exact.bytes_written, 57600u);
}

// The packer.

struct RoundTripCase {
  const char* name;
  std::function<Bytes()> content;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, PackThenUnpackGivesTheSameBytes) {
  const Bytes content = GetParam().content();
  const std::optional<Bytes> stream = pictures::pack_pcp(content);
  // pack_pcp returns no value for content it refuses, so this must hold before the stream is used.
  ASSERT_TRUE(stream.has_value());
  EXPECT_LE(stream->size(), pictures::pcp_stream_end);
  const Unpacking unpacking = unpack(*stream);
  // Content shorter than a picture unpacks in full and still ends as incomplete, so the expected
  // status depends on its size.
  EXPECT_EQ(unpacking.result.status, content.size() == pictures::pcp_unpacked_bytes
                                         ? Unpacked::complete
                                         : Unpacked::incomplete);
  EXPECT_EQ(unpacking.output(), content);
}

Bytes picture_of(const std::function<std::uint8_t(int x, int y)>& colour) {
  Bytes bytes;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) bytes.push_back(colour(x, y));
  }
  // The 768 palette bytes behind the 64,000 pixels. Four entries in a row share a value, which
  // gives runs of twelve equal bytes: entries 4 to 7 are all 4.
  for (int i = 0; i < 768; ++i) bytes.push_back(static_cast<std::uint8_t>((i / 3) & 0xFC));
  return bytes;
}

// Runs just below, at and above each run-length boundary, in turn of two bytes.
Bytes run_boundaries() {
  Bytes bytes;
  std::uint8_t byte = 0;
  // Lengths 1 to 16 cross the steps between the small values of k, 255 and 256 the last one. From
  // 512 on, one run code is not enough: 512 is 511 and a single byte, 513 is 511 and 2, 1023 is
  // twice 511 and a single byte.
  for (const std::size_t length : {1, 2, 3, 4, 7, 8, 15, 16, 255, 256, 511, 512, 513, 1023}) {
    const Bytes run = repeat(byte, length);
    bytes.insert(bytes.end(), run.begin(), run.end());
    // The value changes between 0 and 0x5A, so neighbouring runs cannot merge into a longer one.
    byte ^= 0x5A;
  }
  return bytes;
}

// PeriodTwo has a period below the shortest copy distance of 3, so a copy has to use a multiple of
// it, such as 4. ShortNoise hardly packs, but its output ends far below the stream at the end of
// the area, so it still unpacks in place.
INSTANTIATE_TEST_SUITE_P(
    Contents, RoundTrip,
    ::testing::Values(
        RoundTripCase{"Nothing", [] { return Bytes{}; }},
        RoundTripCase{"OneByte", [] { return Bytes{42}; }},
        RoundTripCase{"OneColour", [] { return picture_of([](int, int) { return 171; }); }},
        RoundTripCase{"DiagonalStripes",
                      [] {
                        return picture_of(
                            [](int x, int y) { return static_cast<std::uint8_t>((x + y) / 3); });
                      }},
        RoundTripCase{"PeriodTwo",
                      [] { return picture_of([](int x, int) { return x % 2 ? 200 : 7; }); }},
        RoundTripCase{
            "PeriodThree",
            [] { return picture_of([](int x, int) { return static_cast<std::uint8_t>(x % 3); }); }},
        RoundTripCase{"RunBoundaries", run_boundaries},
        RoundTripCase{"RepeatAtTheFarthestDistance",
                      [] {
                        const Bytes block = noise(4082, 3);
                        // The first 40 bytes come again exactly 4,082 bytes later, the farthest
                        // distance a copy code can express.
                        return join({block, Bytes(block.begin(), block.begin() + 40)});
                      }},
        RoundTripCase{"ShortNoise", [] { return noise(5000, 11); }},
        RoundTripCase{"BlocksOfNoise",
                      [] {
                        const Bytes block = noise(64, 5);
                        return picture_of([&block](int x, int y) {
                          return static_cast<std::uint8_t>(block[(x / 8 + y / 8) % 64]);
                        });
                      }}),
    testing_support::case_name<RoundTripCase>);

TEST(Packer, RefusesAPictureThatWouldNotUnpackInPlace) {
  // The packer reports this instead of returning a stream that the in-place decoder would call
  // damaged.
  EXPECT_FALSE(pictures::pack_pcp(picture_with_noisy_end()).has_value());
}

TEST(Packer, RefusesMoreThanAPicture) {
  // Zeros pack into very little, so it is the size of the content that is refused here, not the
  // size of the stream.
  EXPECT_FALSE(pictures::pack_pcp(repeat(0, pictures::pcp_unpacked_bytes + 1)).has_value());
}

// The exit picture that the build packs and the program ships.
TEST(ShippedExitPicture, BeginsWithTheMarkAndUnpacksToAWholePicture) {
  std::ifstream file(std::string(VGASPRITE_BUILD_DATA_DIR) + "/dorn.pcp", std::ios::binary);
  ASSERT_TRUE(file) << "the build makes dorn.pcp";
  // The extra parentheses around the first iterator keep this from being read as the declaration
  // of a function.
  const Bytes stream((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The next check reads the first two bytes, so a shorter file must end the test here.
  ASSERT_GE(stream.size(), 2u);
  // The mark is stored low byte first: bytes 0x34 0x12 would read as 0x1234. It is no separate
  // header, since the whole file, these two bytes included, is unpacked as the stream.
  EXPECT_EQ(stream[0] | (stream[1] << 8), pictures::exit_picture_mark);
  EXPECT_LE(stream.size(), pictures::pcp_stream_end);
  EXPECT_EQ(unpack(stream).result.status, Unpacked::complete);
}

}  // namespace
