// The level HUD: the level-wide flags every level component reads (pause, losing, level
// kind, the pre-level props), the level's stop notice, the object templates the chain
// copies, and the revive offer a chain asks for when a ball reaches the end hole.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"

namespace game {

class BonuseCenter;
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
    eng::Ref<BonuseCenter> currentBonuseCenter; // the props of "Main Camera"
    eng::Ref<eng::Object> DestroyBall; // burst template played where a ball is destroyed
    int Score_OneBall = 12;    // points per ball of a matched run
    int Score_Bonuse = 12;     // points per ball a special ball or prop removes
    float Score_Combo = 0.25f; // extra share of Score_OneBall per combo step
    int endBackNum = 0; // revives used in this level

    GameHUDControl() = default;
    GameHUDControl(const GameHUDControl&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    void EnableGraphicRaycaster();
    void delegateStopAllCoroutunes();
    // A chain ball passed the end of its track while the level is in play.
    void showReborn();
    void showReviveCloseButton();
    void click_cancelMoveBack();

    // Holds every line at speed 0 while the level is paused.
    eng::Routine pauseBall();

private:
    eng::Routine showReviveCloseButtonLater();
    template <class F>
    void forEachLine(F&& f);
};

} // namespace game
