// The level HUD: the level-wide flags every level component reads (pause, losing, level
// kind, the pre-level props), the level's stop notice, the object templates the chain
// copies, the pause panel, and the revive offer a chain asks for at the end hole.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "game/data/level_bean.h"
#include "game/data/level_data.h"

namespace eng {
class Image;
class LayoutBinder;
class SkeletonPlayer;
struct EventKey;
struct SkeletonClip;
class Text;
class Toggle;
} // namespace eng

namespace game {

class BonuseCenter;
class BossControl;
class MainStart;

class GameHUDControl : public eng::Component {
public:
    // Starts before the turret, so the level's skin is in place when the turret starts.
    static constexpr int startOrder = -20;

    // ---- level statics ----
    static inline GameHUDControl* instance = nullptr;
    static inline std::array<bool, 3> prop_select{}; // pre-level props taken into the level
    static inline eng::Notice<> EndStopAllCoroutunes; // the stop notice
    static inline bool isGamePause = false;
    static inline int gameMode = 0;  // 0, 1 ordinary; 2 generated without end; 3 boss
    static inline bool isLose = false;
    // Tests: every static back to its value before any level ran.
    static void resetStatics();

    // ---- scene values ----
    eng::Ref<eng::Object> ps_start; // start effect template
    eng::Ref<eng::Object> ps_end;   // end-line effect template
    eng::Ref<eng::Object> BallEnd;  // template of the end ball that closes a chain
    // The interface's hit test; touches pass through it until the start rush is over.
    eng::Ref<eng::CanvasGroup> graphicRaycaster;
    eng::Ref<eng::Object> p_moveBack;    // the revive panel
    eng::Ref<eng::Object> b_closeRevive; // its decline button
    eng::Ref<eng::Object> b_freeRevive;  // its revive-by-video button
    eng::Ref<eng::Object> b_goldRevive;  // its revive-by-gold button
    eng::Ref<eng::Text> t_revivePrice;   // the gold revive's price
    int goldReviveNum = 0;  // price step: a gold revive costs 100 x (goldReviveNum + 1)
    int curRevivePrice = 0; // the gold price offered now
    eng::Ref<eng::Object> b_toWin; // the debug build's button that wins at once
    eng::Ref<BonuseCenter> currentBonuseCenter; // the props of "Main Camera"
    eng::Ref<eng::Object> DestroyBall; // burst template played where a ball is destroyed
    eng::Ref<eng::Object> scoresText;  // floating score template (a ScoreInBall)
    // Special shot-ball templates the turret loads on a prop's request.
    eng::Ref<eng::Object> ChuanTouBall; // penetrating ball
    eng::Ref<eng::Object> BombBall;
    eng::Ref<eng::Object> MultiBall;    // multicolour ball
    int Score_OneBall = 12;    // points per ball of a matched run
    int Score_Bonuse = 12;     // points per ball a special ball or prop removes
    float Score_Combo = 0.25f; // extra share of Score_OneBall per combo step
    int endBackNum = 0; // revives used in this level

    // ---- pause (game_hud_control_pause.cpp) ----
    eng::Ref<eng::Object> p_pause; // the pause panel
    eng::Ref<eng::Toggle> toggle_music, toggle_sound;

    // ---- score display ----
    static inline int chapterIndex = 0; // chapter of the level in play; chooses the music
    eng::Ref<eng::Object> view_scores;  // the score bar
    eng::Ref<eng::Text> t_scores;
    eng::Ref<eng::Image> i_progress;    // the star bar, filled towards the top score
    // Star marks, lit as they are reached: 3 in chapter play, 5 in endless play; each
    // sits on a holder (its parent) placed along the bar.
    std::vector<eng::Ref<eng::Object>> i_stars;
    int currLevelStar = 0;
    std::array<int, 5> winEndlessScores{2500, 5000, 7500, 10000, 12500};

    // ---- props (game_hud_control_props.cpp) ----
    static constexpr int kPropButtons = 3;      // the in-level props 3, 4 and 5, in this order
    static constexpr int kFirstButtonProp = 3;
    static constexpr int kPropPackCount = 3;    // props one purchase with gold grants
    // Gold for a pack of three, by button; a player short of a prop buys here.
    static constexpr std::array<int, kPropButtons> kPropPackGold{150, 200, 250};
    static constexpr int kPropButtonsGuideStep = 8; // tutorial steps below this leave the buttons dead
    static constexpr double kBuyPropCloseSeconds = 1.5; // the level resumes this long after a purchase
    eng::Ref<eng::Object> view_skills;       // the prop buttons
    eng::Ref<eng::Object> coinView;          // floating coin template (a gold buff)
    std::array<eng::Ref<eng::Object>, kPropButtons> i_addProp; // "add" marks, shown with no props left
    std::array<eng::Ref<eng::Text>, kPropButtons> t_propNum;   // the counts
    std::array<eng::Ref<eng::Text>, kPropButtons> t_propPackPrice; // a pack's price on its add mark
    eng::Ref<eng::SkeletonPlayer> spine_propEffTimeBack, spine_propEffBomb, spine_propEffDestroySameColorBall;
    bool isPlayAnimation = false; // a prop's effect animation is playing
    // The purchase panel a button opens when its prop has run out.
    eng::Ref<eng::Object> p_buyProp;
    std::array<eng::Ref<eng::Object>, kPropButtons> i_buyPropIcon; // one shown: the prop offered
    eng::Ref<eng::Text> t_buyPropName, t_buyPropPrice;
    int tempPropID = -1; // the prop offered, or -1

    // ---- level and results ----
    LevelData levelData;      // the level record in play
    int _currentLevelID = -1; // the scene's number minus 1
    int _getProp1Index = 0, _getProp2Index = 0; // a boss win's two prop rewards
    eng::Ref<eng::Object> p_win, view_win_infor, i_key, b_next, b_doubleAds, i_prop1, i_prop2;
    eng::Ref<eng::Text> t_goldNum;
    std::vector<eng::Ref<eng::Object>> winStars; // the win panel's stars, lit up to the stars reached
    eng::Ref<eng::Object> p_lose, view_lose_infor;
    // The win's stars and the loss's broken star, played when their panel opens.
    eng::Ref<eng::SkeletonPlayer> spine_win, spine_lose, spine_winEndless;
    eng::Ref<eng::Object> p_winEndless, i_keyEndless;
    std::vector<eng::Ref<eng::Object>> endlessStars; // the endless result's stars, lit up to the stars reached
    eng::Ref<eng::Text> t_goldEndlessNum;
    int winEndlessGold_1 = 5, winEndlessGold_2 = 15, winEndlessGold_3 = 30;
    int winEndlessGold_more = 500, winEndlessGold_Add = 10, winEndlessGold_AddMax = 150;

    // ---- the no-ads offer (game_hud_control_ads.cpp) ----
    eng::Ref<eng::Object> view_ads_win, view_ads_fail; // on the win and the lose panel
    // Shown unless the player has bought the no-ads pass.
    void showAdsOffer();
    // The no-ads pass is bought: neither panel offers it any more.
    void disableAdsButton();
    // The offer's button: the shop on its purchase page, once the shop is in the game.
    void click_showShop();

    // ---- endless difficulty (game_hud_control_endless.cpp) ----
    std::vector<bool> endlessDiff; // which endless difficulty steps have been applied
    // Endless difficulty step `diff`: every line takes its colours, run lengths and speed,
    // and the turret's colour pool takes the new colours.
    void setBallColorDiff(int diff);
    // The endless result's replay: another run of this scene for a ticket, as the endless
    // screen starts one; with no ticket left, back to the lobby, where tickets are refilled.
    void replayEndless();

    GameHUDControl() = default;
    GameHUDControl(const GameHUDControl&) = default;

    // The interface's widgets by name (ui/level_hud.json) and the buttons' handlers.
    void bind(const eng::LayoutBinder& binder);

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    void EnableGraphicRaycaster();
    // The level score shown on the HUD.
    void setScores(int score);

    void delegateStopAllCoroutunes();
    // A chain ball passed the end of its track while the level is in play.
    void showReborn();
    void showReviveCloseButton();
    // The revive buttons: by video (at once without the native services), or by gold.
    void click_revive(bool isAds);
    // Every line is pushed back from the hole and play goes on.
    void revive();
    void click_cancelMoveBack();
    // Debug builds: the level is won at once with every star.
    void debug_toWin();

    // Results: record the outcome into the player state and open the result panel.
    void showWin();
    void showWinEndless();
    void showLose();
    // Result panel buttons: the level at currentLevelID (already the next one after a win).
    void click_nextLevel();
    void click_replay();
    // The win panel's double button (b_doubleAds): the reward again after a watched video.
    void click_doubleRewarde();
    // The double reward after a watched video.
    void getDoubleRewarde();
    // Result animations (game_hud_control_anim.cpp): a star event plays its note and
    // lights its star; the details show when the opening animation has ended.
    void win_starSound_Event(const eng::SkeletonClip& trackEntry, const eng::EventKey& e);
    void win_starSound_Complete(const eng::SkeletonClip& trackEntry);
    void lose_Complete(const eng::SkeletonClip& trackEntry);
    // The player's record of this chapter level, or null outside chapter play.
    LevelBean* levelBean() const;

    // Holds every line at speed 0 while the level is paused; a boss holds too.
    eng::Routine pauseBall();
    // The boss of a boss level, or null.
    BossControl* levelBoss() const;
    // Every line back at its own speed.
    eng::Routine continueBall();

    // ---- pause (game_hud_control_pause.cpp) ----
    // The pause button: the panel opens over a held level; the back key closes it.
    void showPause();
    void click_closePause();
    void showMusicSwitch(bool isOn);
    void showSoundSwitch(bool isOn);
    // To the lobby.
    void click_quit();
    // P or Space open the pause panel, as does the window losing focus during play.
    void update() override;
    void onAppFocus(bool hasFocus) override;
    // Play goes on with no panel over it, so a pause may open.
    bool inPlay() const;

    // ---- props (game_hud_control_props.cpp) ----
    // The pre-level props taken into the level are spent (their analytics sent, one save).
    void spendPreLevelProps();
    // Counts and add marks of the three prop buttons.
    void initSkill();
    void click_timeBack();
    void click_Bomb();
    void click_DestroySameColorBall();
    void _TimeBackComplete(const eng::SkeletonClip& entry);
    void _BombComplete(const eng::SkeletonClip& entry);
    void _DestroySameColorBallComplete(const eng::SkeletonClip& entry);
    // The level stands still around the purchase panel.
    void buyPropPause();
    void buyPropContinue();
    // The purchase panel for prop `id` (3 to 5); its buy button pays gold for a pack of
    // three (gold and props stored in one save), its close button resumes the level.
    void showBuyProp(int id);
    void buyProp();
    void click_closeBuyProp();

    // ---- start-up (game_hud_control_start.cpp) ----
    // The HUD's own object sits here, off the level's world; its interface draws on the screen.
    static constexpr eng::Vec3 kHudPlace{0.f, 20.f, 0.f};
    std::vector<eng::Sprite> spx_dongkou_list; // end-hole skins, by skin index
    // The score skill raises the points per ball by its value, in whole points.
    void applyScoreSkill();
    // The equipped end-hole skin (the first one in use, else the first) on every hole.
    void showEquippedHoleSkin();

private:
    void clickProp(int button);
    void startPropEffect(int button);
    void propEffectDone(int button, const eng::SkeletonClip& entry);
    void subscribePropEffects();
    eng::SkeletonPlayer* propEffect(int button) const;
    eng::Routine closeBuyPropLater();
    eng::Routine showReviveCloseButtonLater();
    void loadLevel();
    void backKeyQuits(const eng::Ref<eng::Object>& panel);
    eng::Routine showLater(eng::Ref<eng::Object> details);
    void subscribeResultAnimations();
    // Plays `animation` once on `player`; false when there is nothing to play it on.
    bool playResult(const eng::Ref<eng::SkeletonPlayer>& player, const std::string& animation);
    void trackLevelProgress();
    // Of the turret's skins under "Player_base", only the equipped one stays active.
    void showEquippedTurretSkin();
    // The star marks' holders along the bar, at the scores that light them.
    void placeStarMarks();
    // No difficulty step applied yet (none to apply outside endless play).
    void startEndlessDiff();
    // The first step not yet applied whose score `scores` reaches, one per call.
    void stepEndlessDiff(int scores);
    int shownScore_ = 0; // the number the score text shows, while it counts up
    template <class F>
    void forEachLine(F&& f);
};

} // namespace game
