// The game's pop-up service, present in the lobby and in level scenes (reached through
// `instance`; callers check that it exists): short notices that remove themselves, the
// quit question the back key opens in the lobby, the reward pop-up's panel (the back key
// waits while it shows), and the offline earnings offered when the player comes back
// after more than half an hour away.
#pragma once

#include <chrono>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/built_layout.h"

namespace game {

class TipsControl : public eng::Component {
public:
    static constexpr double kTipsSeconds = 1.1; // a notice's time on screen

    static inline TipsControl* instance = nullptr;

    // The service with its widgets from ui/tips.json, on a canvas of its own in the scene
    // being built. A layout at fault is reported and the service works without widgets.
    static TipsControl& create(eng::Engine& engine);
    // The service on the root of a built ui/tips.json, its fields and buttons bound.
    // Throws eng::LayoutError naming a widget that is missing.
    static TipsControl& attachTo(const eng::BuiltLayout& built);

    eng::Ref<eng::Object> i_tips;            // notice template; its first child holds the text
    eng::Ref<eng::Object> p_getRes;          // reward pop-up
    eng::Ref<eng::Object> p_out;             // quit question
    eng::Ref<eng::Object> p_offlineEarnings; // offline-earnings panel
    int minutesEarnings = 2;                 // gold per minute away
    int offlineEarnings = 0;                 // gold offered by the open panel
    std::chrono::seconds offLineTime{0};     // time away, for the panel's time text

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;  // hides the panels, then asks the player state about the time away
    void onDestroyed() override;

    // A notice with the text of "key_noads": no video to watch now.
    void showNoAdsTips();
    // A notice with the text of `key` (the cloud save's results).
    void showCloudTips(std::string_view key);

    // Offers `_offLineMinutes` × minutesEarnings gold for `_offLineTime` away.
    void showOffline(int _offLineMinutes, std::chrono::seconds _offLineTime);

    // The quit question, on the back-key stack.
    void showQuit();
    void click_yesQuit();
    void click_cancelQuit();

    bool isGetResShown() const;

private:
    void showTips(std::string_view key);
};

} // namespace game
