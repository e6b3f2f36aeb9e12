// libFuzzer target: a cloud text is applied whole or not at all, and a text the game
// accepted, written out again, reads back to the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/player_state_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadPlayerState();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string before = game::GameBean::getLocalSaveValue();
    if (!game::GameBean::setCloudData(text)) {
        if (game::GameBean::getLocalSaveValue() != before) std::abort(); // half replaced
        return 0;
    }
    const std::string written = game::GameBean::getLocalSaveValue();
    if (!game::GameBean::setCloudData(written)) std::abort();
    if (game::GameBean::getLocalSaveValue() != written) std::abort();
    return 0;
}
