// Our writer of the PCP packed picture format.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pictures {

// Packs up to 64,768 bytes (a picture file holds exactly the 64,000 pixels and the 768
// palette bytes) into the shortest stream that its choice of codes allows. The stream
// is checked by unpacking it in place; nothing comes back when it would not unpack to
// the same bytes there (input that packs too poorly for the in-place decoder).
std::optional<std::vector<std::uint8_t>> pack_pcp(std::span<const std::uint8_t> unpacked);

}  // namespace pictures
