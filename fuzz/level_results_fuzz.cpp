// libFuzzer target: any stored level-results text loads as results for every level, or
// is reported and left in the store untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/player_state_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadPlayerState();
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::KeyValueStore& store = eng::Engine::current().store();
    store.setString("levelBean", text);
    game::GameBean::init();
    game::GameBean::loadLevel();
    if (game::GameBean::levelBeanList.size() < game::GameData::instance().levelData.size()) std::abort();
    for (const game::LevelBean& bean : game::GameBean::levelBeanList) {
        if (bean.levelStar < 0 || bean.levelStar > 3) std::abort();
    }
    if (store.getString("levelBean") != text) std::abort();
    return 0;
}
