// The PCP packer: an optimal parse over literals, runs and copies.
//
// For every position, from the end of the input back to its start, the packer finds the
// cheapest way in bits to write the rest: a literal, any run that the bytes there allow,
// or a copy of each length from the nearest distance that matches. The codes of the
// cheapest way are then written from the start.
#include "pictures/pcp_packer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "pictures/pcp.h"

namespace pictures {

namespace {

constexpr int literal_bits = 9;
constexpr std::size_t match_candidates_max = 128;
constexpr std::uint32_t no_position = 0xFFFFFFFF;

enum class CodeKind : std::uint8_t { literal, run, copy };

struct Choice {
  CodeKind kind = CodeKind::literal;
  std::uint16_t length = 1;
  std::uint16_t distance = 0;
};

// The nearest distance at which each copy length 2..5 matches; 0 for none.
using Distances = std::array<std::uint16_t, pcp_copy_length_max + 1>;

// A run of 2^(k+1) .. 2^(k+2) - 1 bytes.
int run_k(int length) {
  return std::bit_width(static_cast<unsigned>(length)) - 2;
}

int run_bits(int length) {
  return 2 + 3 + (run_k(length) + 1) + 8;
}

int copy_k(int distance) {
  int k = 0;
  while (k < 7 && distance >= pcp_copy_base[k] + (1 << (k + 4))) ++k;
  return k;
}

int copy_bits(int distance) {
  return 2 + 3 + (copy_k(distance) + 4) + 2;
}

class BitWriter {
 public:
  void write(std::uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      if (used_ == 8) {
        bytes_.push_back(0);
        used_ = 0;
      }
      if ((value >> bit) & 1u) bytes_.back() |= static_cast<std::uint8_t>(0x80u >> used_);
      ++used_;
    }
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  int used_ = 8;  // bits used of the last byte; 8 starts a new one
};

// How many equal bytes start at each position, at most the longest run.
std::vector<std::uint16_t> run_lengths(std::span<const std::uint8_t> data) {
  std::vector<std::uint16_t> runs(data.size(), 1);
  for (std::size_t i = data.size(); i-- > 1;) {
    if (data[i - 1] == data[i]) {
      runs[i - 1] = static_cast<std::uint16_t>(std::min(runs[i] + 1, pcp_run_length_max));
    }
  }
  return runs;
}

std::size_t match_length(std::span<const std::uint8_t> data, std::size_t from, std::size_t at) {
  const std::size_t limit = std::min<std::size_t>(pcp_copy_length_max, data.size() - at);
  std::size_t length = 0;
  while (length < limit && data[from + length] == data[at + length]) ++length;
  return length;
}

// Chains of earlier positions with the same two bytes, nearest first.
std::vector<Distances> find_copies(std::span<const std::uint8_t> data) {
  std::vector<Distances> found(data.size(), Distances{});
  std::vector<std::uint32_t> head(65536, no_position);
  std::vector<std::uint32_t> previous(data.size(), no_position);
  for (std::size_t at = 0; at + 1 < data.size(); ++at) {
    const unsigned key = (data[at] << 8) | data[at + 1];
    std::size_t candidates = 0;
    for (std::uint32_t from = head[key]; from != no_position && candidates < match_candidates_max;
         from = previous[from]) {
      const std::size_t distance = at - from;
      if (distance < pcp_copy_distance_min) continue;
      if (distance > pcp_copy_distance_max) break;
      ++candidates;
      const std::size_t length = match_length(data, from, at);
      for (std::size_t l = pcp_copy_length_min; l <= length; ++l) {
        if (found[at][l] == 0) found[at][l] = static_cast<std::uint16_t>(distance);
      }
      if (found[at][pcp_copy_length_max] != 0) break;
    }
    previous[at] = head[key];
    head[key] = static_cast<std::uint32_t>(at);
  }
  return found;
}

// The cheapest code at every position, given the cheapest ways to write what follows.
std::vector<Choice> choose_codes(std::span<const std::uint8_t> data) {
  const std::size_t size = data.size();
  const std::vector<std::uint16_t> runs = run_lengths(data);
  const std::vector<Distances> copies = find_copies(data);
  std::vector<std::uint32_t> cost(size + 1, 0);
  std::vector<Choice> choices(size);
  for (std::size_t at = size; at-- > 0;) {
    std::uint32_t best = literal_bits + cost[at + 1];
    Choice choice;
    for (int length = 2; length <= runs[at]; ++length) {
      const std::uint32_t bits = run_bits(length) + cost[at + length];
      if (bits < best) {
        best = bits;
        choice = {CodeKind::run, static_cast<std::uint16_t>(length), 0};
      }
    }
    for (int length = pcp_copy_length_min; length <= pcp_copy_length_max; ++length) {
      const int distance = copies[at][length];
      if (distance == 0) continue;
      const std::uint32_t bits = copy_bits(distance) + cost[at + length];
      if (bits < best) {
        best = bits;
        choice = {CodeKind::copy, static_cast<std::uint16_t>(length),
                  static_cast<std::uint16_t>(distance)};
      }
    }
    cost[at] = best;
    choices[at] = choice;
  }
  return choices;
}

void write_code(BitWriter& bits, const Choice& choice, std::uint8_t byte) {
  switch (choice.kind) {
    case CodeKind::literal:
      bits.write(0b0, 1);
      bits.write(byte, 8);
      return;
    case CodeKind::run: {
      const int k = run_k(choice.length);
      bits.write(0b10, 2);
      bits.write(static_cast<std::uint32_t>(k), 3);
      bits.write(choice.length - pcp_run_base[k + 1], k + 1);
      bits.write(byte, 8);
      return;
    }
    case CodeKind::copy: {
      const int k = copy_k(choice.distance);
      bits.write(0b11, 2);
      bits.write(static_cast<std::uint32_t>(k), 3);
      bits.write(choice.distance - pcp_copy_base[k], k + 4);
      bits.write(choice.length - pcp_copy_length_min, 2);
      return;
    }
  }
}

bool unpacks_in_place(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> data) {
  const auto area = std::make_unique<PcpWorkArea>();
  const UnpackResult result = unpack_pcp_stream(stream, *area);
  const Unpacked expected =
      data.size() == pcp_unpacked_bytes ? Unpacked::complete : Unpacked::incomplete;
  return result.status == expected && result.bytes_written == data.size() &&
         std::equal(data.begin(), data.end(), area->begin());
}

}  // namespace

std::optional<std::vector<std::uint8_t>> pack_pcp(std::span<const std::uint8_t> unpacked) {
  if (unpacked.size() > pcp_unpacked_bytes) return std::nullopt;
  const std::vector<Choice> choices = choose_codes(unpacked);
  BitWriter bits;
  for (std::size_t at = 0; at < unpacked.size(); at += choices[at].length) {
    write_code(bits, choices[at], unpacked[at]);
  }
  std::vector<std::uint8_t> stream = bits.take();
  if (!unpacks_in_place(stream, unpacked)) return std::nullopt;
  return stream;
}

}  // namespace pictures
