// Writes PCP streams code by code, for tests that need exact codes at their limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures_testing {

class PcpStream {
 public:
  PcpStream& literal(std::uint8_t byte) {
    bits(0b0, 1);
    return bits(byte, 8);
  }
  // The byte 2^(k+1) + extra times.
  PcpStream& run(int k, int extra, std::uint8_t byte) {
    bits(0b10, 2).bits(k, 3).bits(extra, k + 1);
    return bits(byte, 8);
  }
  // more + 2 bytes from base[k] + extra behind.
  PcpStream& copy(int k, int extra, int more) {
    bits(0b11, 2).bits(k, 3).bits(extra, k + 4);
    return bits(more, 2);
  }
  PcpStream& bits(std::uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      if (length_ % 8 == 0) bytes_.push_back(0);
      if ((value >> bit) & 1u) bytes_.back() |= static_cast<std::uint8_t>(0x80u >> (length_ % 8));
      ++length_;
    }
    return *this;
  }
  // The unused bits of the last byte, all set, as a writer would not leave them.
  PcpStream& spare_bits_set() {
    while (length_ % 8 != 0) bits(1, 1);
    return *this;
  }

  std::size_t bit_length() const { return length_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t length_ = 0;
};

}  // namespace pictures_testing
