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
    // Inline: every Ref::get asks, many times per physics step.
    static bool alive(LifeId id) {
        return id.index != 0 && id.index < generations_.size() && generations_[id.index] == id.generation;
    }

private:
    // Empty vectors are constant-initialised, so objects made during static
    // initialisation elsewhere still find the table ready.
    static inline std::vector<uint32_t> generations_; // slot 0 stays unused
    static inline std::vector<uint32_t> freeIndices_;
};

} // namespace eng
