// One row of the buff unlock table, shipped with the other tables.
#pragma once

namespace game {

struct BuffData {
    int id = 0;
    int unlockLevel = 0;

    bool operator==(const BuffData&) const = default;
};

} // namespace game
