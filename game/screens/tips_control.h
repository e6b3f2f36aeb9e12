// The game's pop-up service, present in the lobby and in level scenes (reached through
// `instance`; callers check that it exists). It offers the offline earnings when the
// player comes back after more than half an hour away.
#pragma once

#include <chrono>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class TipsControl : public eng::Component {
public:
    static inline TipsControl* instance = nullptr;

    eng::Ref<eng::Object> p_offlineEarnings; // offline-earnings panel
    int minutesEarnings = 2;                 // gold per minute away
    int offlineEarnings = 0;                 // gold offered by the open panel
    std::chrono::seconds offLineTime{0};     // time away, for the panel's time text

    void onCreated() override;
    void onStarted() override;  // hides the panel, then asks the player state about the time away
    void onDestroyed() override;

    // Offers `_offLineMinutes` × minutesEarnings gold for `_offLineTime` away.
    void showOffline(int _offLineMinutes, std::chrono::seconds _offLineTime);
};

} // namespace game
