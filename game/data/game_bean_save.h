// Inside GameBean only: one save operation, stored in one transaction through the save
// keeper (which keeps it for another try when the disk refuses it). While the state
// loads, a key whose stored text was found damaged is left as it is (the next save after
// loading replaces it); every other write goes through.
#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/data/game_bean.h"
#include "game/data/save_keeper.h"

namespace game {

class GameBean::Save {
public:
    void setInt(std::string_view key, int value) {
        if (writable(key)) writes_.push_back({std::string(key), value});
    }
    void setFloat(std::string_view key, float value) {
        // A NaN is a bug upstream; refused here, before it could wait in the keeper.
        if (std::isnan(value)) throw std::invalid_argument("NaN cannot be stored under '" + std::string(key) + "'");
        if (writable(key)) writes_.push_back({std::string(key), value});
    }
    void setString(std::string_view key, std::string_view value) {
        if (writable(key)) writes_.push_back({std::string(key), std::string(value)});
    }
    void setTime(std::string_view key, eng::DateTime time) { setString(key, time.toTickText()); }
    // False when the disk refused it; the keeper then has it and has told the player.
    bool commit() { return SaveKeeper::commit(std::move(writes_)); }

private:
    static bool writable(std::string_view key) {
        const auto& kept = state_.keptDamagedKeys;
        return !state_.loading || std::find(kept.begin(), kept.end(), key) == kept.end();
    }

    std::vector<SaveKeeper::Write> writes_;
};

} // namespace game
