// The lobby ("Level"): gold, keys and tickets; the treasure chest (five keys, or a video
// after its cool-down); the daily ad reward; the drifting gift pack; buttons to the other
// screens ("coming soon" while the game lacks one); view_chapters for the carousel.
//
//   LevelControl& lobby = LevelControl::create(engine);   // ui/lobby.json, bound
//   lobby.openLevelInfor(2);                               // chapter 2's level selection
#pragma once

#include <array>
#include <string>

#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/ui/built_layout.h"
#include "game/shell/load_scene.h"

namespace eng {
class ClipPlayer;
class Image;
class SkeletonPlayer;
struct SkeletonClip;
struct EventKey;
class Text;
} // namespace eng

namespace game {

class LevelControl : public eng::Component {
public:
    static constexpr int kKeysPerBox = 5;
    static constexpr int kBoxGold = 10;
    static constexpr int kAdsGold = 10;
    static constexpr int kAdsCdMinutes = 5;
    static constexpr int kAdsCdMinutesLate = 10; // from the 12th daily ad reward on
    static constexpr int kAdsLateFrom = 12;
    static constexpr int kFlyDelayMin = 5;       // whole seconds before each flight
    static constexpr int kFlyDelayMax = 9;
    static constexpr int kPropCount = 6;
    static constexpr double kGoldCountSeconds = 1.0;
    static constexpr const char* kOpenBoxClip = "GetResBox Animation";
    static constexpr const char* kCloseBoxClip = "GetResBox Animation Close";

    static inline LevelControl* instance = nullptr;
    static void resetStatics() { instance = nullptr; } // tests: the value before any scene

    // The lobby from ui/lobby.json in the scene being built. Throws eng::LayoutError when
    // the layout is at fault, leaving nothing behind.
    static LevelControl& create(eng::Engine& engine);
    // The lobby on the root of a built ui/lobby.json, its fields and buttons bound.
    static LevelControl& attachTo(const eng::BuiltLayout& built);

    eng::Ref<eng::Text> t_playerGold;
    eng::Ref<eng::Object> b_sign;           // shown while today's sign-in is open
    eng::Ref<eng::Object> p_getBoxRes;      // the chest's reward panel
    eng::Ref<eng::Object> b_freeBox;        // opens the chest by video
    eng::Ref<eng::Object> b_keyBox;         // opens it with keys; grey below five
    eng::Ref<eng::Text> t_boxFreeCdTime;    // its parent is the countdown display
    eng::Ref<eng::Text> t_keyNum;           // "3/5"
    eng::Ref<eng::SkeletonPlayer> spine_box;       // the chest in the reward panel
    eng::Ref<eng::SkeletonPlayer> spine_boxButton; // the chest on the lobby's button
    eng::Ref<eng::ClipPlayer> anim_getBoxRes;      // the reward panel's clips
    eng::Ref<eng::Image> i_getBoxPropIcon;
    eng::Ref<eng::Object> obj_boxGold;      // template of the "+10" rising over the gold
    int getBoxPropIndex = 0;
    bool isVideoOpenBox = false;            // a chest video is on: its opening restarts the cool-down
    eng::Ref<eng::Text> t_adsCd;            // the daily ad reward's countdown or "Claim"
    eng::Ref<eng::Object> b_video;          // shown when a video was there as the lobby started
    eng::Ref<eng::Object> i_pointAds;       // red dot while the daily ad reward can be claimed
    eng::Ref<eng::Object> b_adsFlyButton;   // the drifting gift pack
    eng::Ref<eng::Object> leftPoint, rightPoint; // where its flight starts and ends
    eng::Ref<eng::Object> p_flyAds;         // its offer panel
    eng::Ref<eng::Object> i_FlyPoint;       // the lucky wheel's marker
    float flyTime = 25.f;                   // seconds from leftPoint to rightPoint
    eng::Ref<eng::Text> t_endlessTicket;    // "3/5"
    std::array<eng::Sprite, kPropCount> propIcons; // by prop index, for the chest's reward

    LevelControl() = default;
    LevelControl(const LevelControl&) = delete;

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    // Chest look and key count, the gold counting to the player's amount, the sign-in button.
    void updateHUD();
    // The claim text again when the daily ad reward is due (the language changed).
    void updateText();
    void updateEndlessTicket();
    void show_getEndlessTicket();
    void showFlyPoint(bool isShow);

    // ---- to other screens ----
    // Chapter `chapterId` (from 1) in the level selection, on top of the lobby.
    void openLevelInfor(int chapterId);
    void click_openSign();
    void click_showShop();
    void click_showSetting();
    void click_openAwheel();
    void click_openEndless();
    void click_showYangcheng();

    // ---- the treasure chest ----
    // By video (the free-box button) or with five keys (the key-box button).
    void click_getBaoxiang(bool isVideoOpen);
    // Opens the chest: the reward panel, the prop it holds, the cool-down after a video.
    void showBaoxiang();
    // The chest's animation events: "end" pays the prop and the gold.
    void BoxAnimationState_Event(const eng::EventKey& e);
    // Closes the reward panel (paying the chest first if its "end" has not come yet).
    void click_tapContuine();

    // ---- the daily ad reward ----
    void initAds();
    void click_getAdsReward();
    void getReward();

    // ---- the gift pack ----
    void actionButtonFly();
    void click_showFlyPanel();
    void click_closeFlyPanel();
    void click_getAdsFlyReward();
    void getFlyReward();

    // "05:59:59" for a span of seconds; "00:00:00" below zero.
    static std::string hoursText(double seconds);
    // "04:59" (minutes and seconds of the span).
    static std::string minutesText(double seconds);

private:
    eng::Routine adsFreeBoxCdCutDown();
    eng::Routine adsCdCutDown();
    void keyBoxLook();
    // The opened chest's prop and gold, once.
    void payBox();
    void clickSound() const;
    // The panel scene `name` on top of the lobby; the "coming soon" notice while the
    // game has no such scene.
    void openPanel(SceneName name);
    static void comingSoon();
    double secondsUntil(const eng::DateTime& time) const;

    eng::RoutineHandle freeBoxCd_;
    eng::Tween goldCount_;
    eng::Tween fly_;
    bool boxPending_ = false; // the opened chest's prop and gold are still to be paid
};

} // namespace game
