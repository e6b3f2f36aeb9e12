// Lifetime ids: every scene object and component holds one, and its generation
// moves on when the owner is destroyed, so stale references can tell they are stale.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct LifeId {
    uint32_t index = 0; // 0 means "nothing"
    uint32_t generation = 0;
    constexpr bool operator==(const LifeId&) const = default;
};

class LifeTable {
public:
    static LifeId acquire();
    static void release(LifeId id);
    static bool alive(LifeId id) {
        return id.index != 0 && id.index < generations().size() && generations()[id.index] == id.generation;
    }

private:
    static std::vector<uint32_t>& generations();
    static std::vector<uint32_t>& freeIndices();
};

} // namespace eng
