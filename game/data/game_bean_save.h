// Inside GameBean only: one save operation's store transaction. While the state loads, a
// key whose stored text was found damaged is left as it is (the next save after loading
// replaces it); every other write goes through.
#pragma once

#include <algorithm>

#include "engine/core/engine.h"
#include "game/data/game_bean.h"

namespace game {

class GameBean::Save {
public:
    Save() : tx_(eng::Engine::current().store().begin()) {}

    void setInt(std::string_view key, int value) {
        if (writable(key)) tx_.setInt(key, value);
    }
    void setFloat(std::string_view key, float value) {
        if (writable(key)) tx_.setFloat(key, value);
    }
    void setString(std::string_view key, std::string_view value) {
        if (writable(key)) tx_.setString(key, value);
    }
    void setTime(std::string_view key, eng::DateTime time) { setString(key, time.toTickText()); }
    void commit() { tx_.commit(); }

private:
    static bool writable(std::string_view key) {
        const auto& kept = state_.keptDamagedKeys;
        return !state_.loading || std::find(kept.begin(), kept.end(), key) == kept.end();
    }

    eng::KeyValueStore::Transaction tx_;
};

} // namespace game
