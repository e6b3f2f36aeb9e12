// The level's props and buffs on "Main Camera", beside the turret: the special-ball
// requests the turret's next firing ball takes, the in-level props (time back, bomb,
// removing the most common colour), the buff cycle that sets a marker on a chain ball
// (destroying that ball grants slow motion, a multicolour ball, lightning or gold), and
// the speed effects the slow and the time-back run on every line.
//
// Sections: tables | scene values | state | lifecycle | props | buffs | speed effects.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "game/turret/control_of_pl.h"

namespace eng {
class AudioSource;
class MeshRenderer;
class SkeletonPlayer;
class SpriteRenderer;
class WorldRenderer;
} // namespace eng

namespace game {

class BallControl;

class BonuseCenter : public eng::Component {
public:
    // ---- tables ----
    static constexpr int kBuffKinds = 4;             // slow, multicolour, lightning, gold
    static constexpr double kSpeedEffectSeconds = 7.0; // a slow or a time-back lasts this long
    static constexpr float kSlowFactor = 0.5f;
    static constexpr int kMarkerMinBalls = 6;        // a line needs this many balls to carry a marker
    static constexpr int kLightningPicks = 4;
    static constexpr int kBuffGold = 10;
    static constexpr float kMarkerFadeStep = 0.1f;   // alpha gained per frame as it appears
    // The ring's skin by colour index 0 to 6 (anything else is "green").
    static const char* skinOfColor(int color);

    static inline bool isGoInline = false; // a shot ball is gliding into a chain
    static void resetStatics() { isGoInline = false; } // tests: the value before any level

    // ---- scene values ----
    bool InStart = true;   // start the buff cycle when the component starts
    int Frequency = 10;    // at start it becomes 10 minus itself: wait ×3+3 s, show +5 s
    bool stopCreate = false; // no marker is ever placed
    std::array<eng::Sprite, kBuffKinds> SpritesOfBonuse; // the marker's icon per buff
    eng::Ref<eng::SpriteRenderer> ObjectBonuse;          // the marker
    eng::Ref<eng::SkeletonPlayer> spien_bonuse;          // its ring; the skin follows the carrier's colour
    // Buffs this level may grant (by the buff table's unlock levels); all when left empty.
    std::vector<int> availableBuffs;

    // ---- state ----
    bool Back_move = false;     // a time-back is running (or about to)
    bool Bomb_ball = false;     // bomb request for the next firing ball
    bool Fire_ball = false;     // penetrating-ball request
    bool Buff_1_Slowly = false; // a slow effect is due
    bool Buff_5_Multi = false;  // multicolour request
    eng::Ref<BallControl> CurrentBall; // the chain ball carrying the marker
    eng::Ref<eng::Object> TransformOfOB; // the marker's placement
    bool ActiveBonuse = false;  // a marker is on a ball
    int RandomBonuse = 0;       // the marker's buff, 0 to 3
    float SaveSpeed = 0.f;      // line 0's speed noted at a speed effect's end; 0 when none
    eng::Ref<ControlOfPl> currentCop; // the turret on the same object
    std::vector<eng::MeshRenderer*> _meshRenderer;  // mesh renderers beneath the marker
    std::vector<eng::WorldRenderer*> _psRenderer;   // every renderer beneath it
    eng::Ref<eng::SpriteRenderer> CurrentBallSp;    // the carrier's renderer, cached
    eng::Vec3 markerAt;         // where the marker last stood (the gold's coin rises there)

    BonuseCenter() = default;
    BonuseCenter(const BonuseCenter&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;
    void update() override;

    // ---- props (the HUD's buttons call them when their effect animation ends) ----
    void prop_moveBack();
    void prop_bomb();
    void prop_destroySameColorBall();
    // The colour most common on the lines (lowest index on a tie, 0 when none).
    int mostCommonColor() const;

    // ---- buffs ----
    void buff_fireBall();
    void buff_multiBall();
    void buff_randomDestroyBall(); // lightning
    void setBuffColor(int color);
    // A floating coin (a copy of the HUD's coinView) at `position`.
    void AddCoinGlobal(eng::Vec3 position);
    // The marker's buff was collected: its effect now.
    void collectBuff();

    // ---- speed effects ----
    void ResetSpeed();
    void EndStopAllCoroutunes();
    eng::Routine AwaitForBonuse();
    eng::Routine WorkWithSpeed();

private:
    // Tries to set a marker on a random line's ball.
    void placeMarker();
    void showMarker(bool shown);
    void followCarrier(BallControl& carrier);
    bool carrierGone() const;
    void startBuffCycle();
    void startSpeedEffect();
    void stopLoopSound();

    eng::RoutineHandle buffCycle_;
    eng::RoutineHandle speedEffect_;
    eng::Ref<eng::AudioSource> backTimeLoop_;
    int markerOrder_ = 0;
    bool subscribed_ = false;
};

} // namespace game
