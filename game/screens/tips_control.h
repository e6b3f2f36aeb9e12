// The game's pop-up service, present in the lobby and in level scenes (reached through
// `instance`; callers check that it exists): the reward pop-up that counts up what the
// player received (the back key waits while it shows), short notices that remove
// themselves, the offline earnings offered after more than half an hour away, the rating
// prompt, the quit question the back key opens in the lobby, and the save's own notices.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/tween.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/built_layout.h"

namespace eng {
class CanvasGroup;
class Text;
} // namespace eng

namespace game {

class RewardRow;

class TipsControl : public eng::Component {
public:
    static constexpr double kTipsSeconds = 1.1; // a notice's time on screen
    static constexpr double kSaveFailedSeconds = 4.0;    // long enough to read the reason
    static constexpr double kSaveRecoveredSeconds = 2.0;
    static constexpr int kResourceIds = 7;       // reward lines: 0 to 5 the props, 6 gold
    static constexpr int kGoldId = 6;
    static constexpr double kLineGrowSeconds = 0.2;
    static constexpr double kLineGapSeconds = 0.05;
    static constexpr double kCountSeconds = 0.8;
    static constexpr double kHoldSeconds = 1.0;  // the list stays readable before it fades
    static constexpr double kFadeSeconds = 0.3;
    static constexpr int kAwayHoursShown = 48;   // longer absences read as 48 hours

    static inline TipsControl* instance = nullptr;
    static void resetStatics() { instance = nullptr; } // tests: the value before any scene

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
    eng::Ref<eng::Object> b_ads;             // its doubled-by-video button
    eng::Ref<eng::Text> t_offLineTime;       // time away
    eng::Ref<eng::Text> t_offLineEarnings;   // gold earned while away
    eng::Ref<eng::Object> p_rate;            // rating prompt
    eng::Ref<eng::CanvasGroup> cg;           // the reward pop-up's opacity
    std::array<eng::Ref<eng::Object>, kResourceIds> obj_itemList; // reward line by resource id
    std::array<eng::Ref<eng::Text>, kResourceIds> t_getResValue;  // its amount
    std::vector<std::pair<int, int>> datas;  // (resource id, amount) being shown
    int minutesEarnings = 2;                 // gold per minute away
    int offlineEarnings = 0;                 // gold offered by the open panel
    std::chrono::seconds offLineTime{0};     // time away, for the panel's time text

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;  // hides the panels, then asks the player state about the time away
    void onDestroyed() override;

    // The reward pop-up: one line per pair (resource id, amount), each popping in and
    // counting up in turn; a second later the HUD is told and the pop-up fades. A new list
    // while one shows starts over with it.
    void showGetRes(std::vector<std::pair<int, int>> resData);

    // A notice with the text of "key_noads": no video to watch now.
    void showNoAdsTips();
    // A notice with the text of "key_noGold": a purchase costs more gold than the player has.
    void showNoGoldTips();
    // A notice with the text of "key_comingSoon": the screen a button leads to is not in the game yet.
    void showComingSoonTips();
    // A notice with the text of `key` (the cloud save's results).
    void showCloudTips(std::string_view key);

    // "key_saveFailed" with the store's reason below it; one at a time.
    void showSaveFailed();
    // "key_saveRecovered": what waited is stored now.
    void showSaveRecovered();

    // Offers `_offLineMinutes` × minutesEarnings gold for `_offLineTime` away.
    void showOffline(int _offLineMinutes, std::chrono::seconds _offLineTime);
    void click_getOfflineEarnings();
    void click_getAdsOfflineEarnings(); // twice the gold after a video
    // Pays `times` × offlineEarnings once: the gold and the new time of leaving in one save.
    void getOfflineEarnings(int times);
    // "You were away for 10 h 05 min", at most 48 hours.
    static std::string offlineTimeText(std::chrono::seconds away);

    // The rating prompt, on the back-key stack, unless the build leaves it out or the
    // player has rated.
    void showRate();
    void click_rate();
    void click_clanceRate();
    void click_closeRate(); // asks again after 5 to 14 more first wins

    // The quit question, on the back-key stack.
    void showQuit();
    void click_yesQuit();
    void click_cancelQuit();

    bool isGetResShown() const;
    // The service's panels on screen now (reward pop-up, quit question, offline earnings,
    // rating prompt), for the report's list of what covers the scene.
    std::vector<const eng::Object*> openPanels() const;
    bool isOfflineShown() const;

private:
    eng::Routine playGetRes();
    void getAdsOffLine();
    void showTips(std::string_view key);
    // A copy of `templ` with `text` that removes itself after `seconds`.
    eng::Object* showNotice(eng::Object* templ, const std::string& text, double seconds);

    eng::Ref<eng::Object> saveNotice_; // the save notice on screen, if any
    eng::RoutineHandle getRes_;        // the reward pop-up's sequence
    std::vector<eng::Tween> getResTweens_;
};

} // namespace game
