// What the player state needs from parts of the game built above it: the tutorial keeper's
// step (carried in the cloud text), the start-up test switch that opens every level, the
// analytics bridge and the device language. Start-up fills these in. Left empty: the step
// is read from and restored to its stored key "guideIndex", levels stay as won, no event
// is sent, and the language comes from the process locale.
#pragma once

#include <functional>
#include <string>

namespace game {

struct GameBeanLinks {
    std::function<int()> getGuideIndex;          // guideIndex of the tutorial keeper
    std::function<void(int)> setGuideIndex;      // ...set by a cloud restore
    std::function<bool()> isOpenAllLevel;        // test switch: every level counts as won with one star
    std::function<void()> trackLogin3Days;       // the three-day-login event and user pairs
    std::function<std::string()> systemLanguageTag; // "fr-FR", "zh-TW"...
};

} // namespace game
