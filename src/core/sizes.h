// The nine object sizes, by size index 1..9.
#pragma once

namespace core {

struct ObjectSize {
  int width;
  int height;
};

// Width and height of a size index 1..9 (16 x 16 .. 32 x 32, width first).
constexpr ObjectSize object_size(int size_index) {
  constexpr ObjectSize sizes[9] = {{16, 16}, {24, 16}, {32, 16}, {16, 24}, {24, 24},
                                   {32, 24}, {16, 32}, {24, 32}, {32, 32}};
  return sizes[size_index - 1];
}

// Length of an object record: separator, size byte, the pixels.
constexpr int record_length(int size_index) {
  return 2 + object_size(size_index).width * object_size(size_index).height;
}

}  // namespace core
