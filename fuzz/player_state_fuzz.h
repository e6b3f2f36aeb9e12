// Shared by the player-state fuzz targets: one engine on a memory store and a fixed clock,
// the shipped tables (found as the game finds them), and a loaded player state, made once
// per process.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/store/memory_store.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"

namespace fuzz {

inline void loadPlayerState() {
    // The store and the clock outlive the engine that points at them.
    static eng::MemoryStore store;
    static eng::ManualClock clock{eng::DateTime::fromParts(2026, 3, 10, 12, 0)};
    static eng::Engine engine;
    static bool ready = false;
    if (ready) return;
    engine.setStore(&store);
    engine.setClock(&clock);
    engine.log().setConsole(nullptr);
    static int guideIndex = 0;
    game::GameBean::links.getGuideIndex = [] { return guideIndex; };
    game::GameBean::links.setGuideIndex = [](int index) { guideIndex = index; };
    game::GameBean::links.systemLanguageTag = [] { return std::string("en"); };
    game::GameBean::instance();
    ready = true;
}

} // namespace fuzz
