#include "engine/core/life.h"

namespace eng {

std::vector<uint32_t>& LifeTable::generations() {
    static std::vector<uint32_t> table(1, 0); // slot 0 stays unused
    return table;
}

std::vector<uint32_t>& LifeTable::freeIndices() {
    static std::vector<uint32_t> list;
    return list;
}

LifeId LifeTable::acquire() {
    auto& gens = generations();
    auto& free = freeIndices();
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
    auto& gens = generations();
    // Generation 0 is never handed out, so a default LifeId never matches.
    if (++gens[id.index] == 0) gens[id.index] = 1;
    freeIndices().push_back(id.index);
}

} // namespace eng
