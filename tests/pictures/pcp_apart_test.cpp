// Streams that unpack only when the reader keeps them apart from the output: the
// in-place decoder refuses them, the separate one takes them.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "pictures/pcp.h"
#include "pictures/pcp_stream.h"

namespace {

using pictures::Unpacked;

// Long runs first and literals after: a whole picture, but the output of the runs would
// overwrite the literals before they are read.
std::vector<std::uint8_t> runs_then_literals() {
  pictures_testing::PcpStream stream;
  std::size_t written = 0;
  for (int k = 0; k < 20; ++k, written += 511) stream.run(7, 255, 9);
  for (; written < pictures::pcp_unpacked_bytes; ++written) {
    stream.literal(static_cast<std::uint8_t>(written));
  }
  return stream.bytes();
}

TEST(PcpApart, AStreamThatOvertakesItsInputUnpacksOnlyApart) {
  const std::vector<std::uint8_t> stream = runs_then_literals();
  ASSERT_LE(stream.size(), pictures::pcp_stream_end);
  const auto work_area = std::make_unique<pictures::PcpWorkArea>();
  EXPECT_EQ(pictures::unpack_pcp_stream(stream, *work_area).status, Unpacked::damaged);
  const auto output = std::make_unique<std::array<std::uint8_t, pictures::pcp_unpacked_bytes>>();
  const pictures::UnpackResult apart = pictures::unpack_pcp_apart(stream, *output);
  EXPECT_EQ(apart.status, Unpacked::complete);
  EXPECT_EQ((*output)[0], 9);
  EXPECT_EQ((*output)[20 * 511], static_cast<std::uint8_t>(20 * 511));
}

TEST(PcpApart, ACopyBeforeTheStartIsRefusedApartToo) {
  pictures_testing::PcpStream stream;
  stream.literal(1).copy(0, 0, 0);  // distance 3 with one byte written
  const auto output = std::make_unique<std::array<std::uint8_t, pictures::pcp_unpacked_bytes>>();
  EXPECT_EQ(pictures::unpack_pcp_apart(stream.bytes(), *output).status, Unpacked::damaged);
}

}  // namespace
