// Fixture files kept gzipped in tests/fixtures, unpacked whole.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// The bytes of tests/fixtures/NAME, which is gzipped.
inline std::vector<std::uint8_t> packed_fixture(const std::string& name) {
  const std::string path = std::string(VGASPRITE_FIXTURES) + "/" + name;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open the fixture " + path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  int count = 0;
  while ((count = gzread(file, chunk, sizeof chunk)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + count);
  gzclose(file);
  if (count < 0) throw std::runtime_error("cannot unpack the fixture " + path);
  return bytes;
}

}  // namespace testing_support
