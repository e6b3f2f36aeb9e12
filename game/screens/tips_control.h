// The game's pop-up service, present in the lobby and in level scenes (reached through
// `instance`; callers check that it exists): short notices that remove themselves, the
// quit question the back key opens in the lobby, the reward pop-up's panel (the back key
// waits while it shows), and the offline earnings offered when the player comes back
// after more than half an hour away, and the save's own notices when the disk refuses the
// player's progress (with the reason) and when it is stored again.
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
    static constexpr double kSaveFailedSeconds = 4.0;    // long enough to read the reason
    static constexpr double kSaveRecoveredSeconds = 2.0;

    static inline TipsControl* instance = nullptr;

    // The service with its widgets from ui/tips.json, on a canvas of its own in the scene
    // being built. A layout at fault is reported and the service works without widgets.
    static TipsControl& create(eng::Engine& engine);
    // The service on the root of a built ui/tips.json, its fields and buttons bound.
    // Throws eng::LayoutError naming a widget that is missing.
    static TipsControl& attachTo(const eng::BuiltLayout& built);

    eng::Ref<eng::Object> i_tips;            // notice template; its first child holds the text
    eng::Ref<eng::Object> i_saveTips;        // the save's notice template, same form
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
    // A notice with the text of "key_noGold": a purchase costs more gold than the player has.
    void showNoGoldTips();
    // A notice with the text of `key` (the cloud save's results).
    void showCloudTips(std::string_view key);

    // "key_saveFailed" with the store's reason below it; one at a time.
    void showSaveFailed();
    // "key_saveRecovered": what waited is stored now.
    void showSaveRecovered();

    // Offers `_offLineMinutes` × minutesEarnings gold for `_offLineTime` away.
    void showOffline(int _offLineMinutes, std::chrono::seconds _offLineTime);

    // The quit question, on the back-key stack.
    void showQuit();
    void click_yesQuit();
    void click_cancelQuit();

    bool isGetResShown() const;

private:
    void showTips(std::string_view key);
    // A copy of `templ` with `text` that removes itself after `seconds`.
    eng::Object* showNotice(eng::Object* templ, const std::string& text, double seconds);

    eng::Ref<eng::Object> saveNotice_; // the save notice on screen, if any
};

} // namespace game
