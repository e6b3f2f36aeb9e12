#include "engine/render/sort_key.h"

#include <algorithm>
#include <bit>

namespace eng {

namespace {

uint64_t biased16(int v) { return uint64_t(std::clamp(v, -32768, 32767) + 32768); }

// Float bits as an unsigned number that grows with the value.
uint32_t orderedBits(float f) {
    uint32_t bits = std::bit_cast<uint32_t>(f == 0.f ? 0.f : f); // -0 sorts as 0
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

} // namespace

uint64_t SortLevel::high() const {
    // Farther (larger z) first, so the depth bits are inverted.
    return (biased16(layer) << 48) | (biased16(order) << 32) | uint64_t(~orderedBits(depth));
}

void SortKey::push(const SortLevel& level) {
    if (levels >= kMaxLevels) {
        // Deeper nesting: the innermost level replaces the last one kept.
        levels = kMaxLevels - 1;
    }
    words[levels * 2] = level.high();
    words[levels * 2 + 1] = level.low();
    ++levels;
}

} // namespace eng
