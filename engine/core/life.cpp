#include "engine/core/life.h"

namespace eng {

LifeId LifeTable::acquire() {
    auto& gens = generations_;
    auto& free = freeIndices_;
    if (gens.empty()) gens.push_back(0); // index 0 means "nothing"
    if (!free.empty()) {
        uint32_t index = free.back();
        free.pop_back();
        return {index, gens[index]};
    }
    gens.push_back(1);
    return {static_cast<uint32_t>(gens.size() - 1), 1};
}

void LifeTable::release(LifeId id) {
    if (!alive(id)) return;
    auto& gens = generations_;
    // Generation 0 is never handed out, so a default LifeId never matches.
    if (++gens[id.index] == 0) gens[id.index] = 1;
    freeIndices_.push_back(id.index);
}

} // namespace eng
