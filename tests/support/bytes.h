// Byte strings put together for the tests of the file formats.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testing_support {

// The parts one after the other.
inline std::vector<std::uint8_t> join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const std::vector<std::uint8_t>& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace testing_support
