/*
 * Copies the level's numbers onto the chain lines at creation, then at start drops the lines that
 * are not running, builds the colour pool and fills the turret's slots. From then on the frame
 * step turns touches into aiming, base moves, swaps and shots, with CanThrow deciding what gets
 * through. A shot sets two of its locks and starts Will, which launches the ball in SaveComponent
 * and refills the queue. SaveComponent, SaveComponent2 and SaveComponent3 mirror the three slots,
 * so code that moves a ball between slots must update both. New balls draw from CollorOfBallsNum,
 * which must therefore be filled before the first ball is made.
 */
#include "game/turret/control_of_pl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/skeleton_player.h"
#include "engine/anim/tween_system.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/boss/boss_control.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/chain/score_in_ball.h"
#include "game/chain/throw_ball.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_center.h"
#include "game/turret/aim_guide.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/level_number.h"

namespace game {

namespace {

constexpr const char* kAimGuideName = "Aim Guide"; // at the world origin: its mesh is in world units
constexpr int kDemoBallCount = 34;
constexpr int kDemoFiringColor = 3; // red
constexpr float kStartSpeed = 2.f;
constexpr float kPortraitCameraSize = 7.f;
constexpr float kWideCameraSize = 5.f;
constexpr float kWideQuotient = 1.78f;

// Slot placement under the turret body: scale and position along its barrel (+x).
struct SlotPlace {
    float scale;
    float x;
};
// Held balls have scale 1 inside their slot, so these scales alone set their size on the turret: a
// ball moving from the third slot to the second grows from 0.17 to 0.3.
constexpr SlotPlace kFiringSlot{0.365f, 0.795f};
constexpr SlotPlace kSecondSlot{0.3f, 0.145f};
constexpr SlotPlace kThirdSlot{0.17f, -0.66f};

void place(eng::Object* slot, SlotPlace at) {
    if (!slot) return;
    slot->localScale = {at.scale, at.scale, at.scale};
    slot->localPosition = {at.x, 0.f, 0.f};
    slot->localRotation = 0.f;
}

void setOrder(eng::Object& o, int order) {
    if (auto* renderer = o.getComponent<eng::SpriteRenderer>()) renderer->sortingOrder = order;
}

void setShadowOrder(eng::Object& o, int order) {
    if (eng::Object* shadow = o.findChild("shadow")) setOrder(*shadow, order);
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// Entries are indexed by a ball's colorIndex, so their order must match the ball sprites. None of
// them equals white, which AddScoreGlobal takes as "no score".
const std::array<eng::Color, 7> ControlOfPl::colorOfBall = {{
    {0.05098f, 0.48235f, 0.92157f, 1.f}, // blue
    {0.29412f, 0.70588f, 0.01568f, 1.f}, // green
    {0.9686f, 0.8902f, 0.f, 1.f},        // yellow
    {0.8588f, 0.102f, 0.1372f, 1.f},     // red
    {0.95686f, 0.53725f, 0.08627f, 1.f}, // orange
    {0.9843f, 0.247f, 0.8039f, 1.f},     // purple
    {0.478f, 0.2823f, 0.925f, 1.f},      // violet
}};

// Every eng::Ref member of the class, private ones and the list of lines included, is handed to
// remap here; a new reference field needs its own line.
void ControlOfPl::visitRefs(eng::RefRemap& remap) {
    remap(SetOfLines);
    remap(lastScoreText_);
    remap(SetOfLinesCC2);
    remap(Player);
    remap(SimpleBall);
    remap(CurrentBall);
    remap(PivotForNewBalls);
    remap(PivotForNewBalls2);
    remap(PivotForNewBalls3);
    remap(LastBall);
    remap(SaveComponent);
    remap(SaveComponent2);
    remap(SaveComponent3);
    remap(currentBc);
    remap(boss);
    remap(mainCamera);
    remap(spine_PlayerAnimation);
}

// ---- lifecycle ----

void ControlOfPl::onCreated() { setUpLevel(); }

// Picks the record in a fixed order: sceneLevel if set, else the table entry for the scene's name;
// with neither, _levelData keeps its present values. The lines read these numbers when they start,
// so they are written at creation and not in onStarted.
void ControlOfPl::setUpLevel() {
    const std::string_view sceneName =
        object().scene() ? std::string_view(object().scene()->name()) : engine().scenes().activeSceneName();
    if (sceneLevel) {
        _levelData = *sceneLevel;
    } else if (const LevelData* record = levelRecord(sceneName)) {
        _levelData = *record;
    }

    MainStart* first = SetOfLines.empty() ? nullptr : SetOfLines[0].get();
    MainStart* second = SetOfLines.size() > 1 ? SetOfLines[1].get() : nullptr;
    // A second line whose track object is missing or inactive is switched off here but still
    // receives its settings; onStarted later removes it from SetOfLines.
    if (second) second->setEnabled(SetOfLinesCC2 && SetOfLinesCC2->activeInHierarchy());
    if (first) {
        first->SetOfColorNum = _levelData.levelColorList1;
        if (FrameworkInit::isVideoShowMode) first->SetOfColorNum = {0, 1, 2, 3, 4};
    }
    if (second) {
        second->SetOfColorNum = _levelData.levelColorList2;
        if (first && first->BaseBall) {
            eng::Object& original = *first->BaseBall;
            // The second line gets a BaseBall of its own, cloned beside the first line's, so that
            // the two do not work on one shared object.
            second->BaseBall = engine().instantiate(original, original.parent());
        }
    }
    // The lines share one set of counts and speeds; only their colour lists, assigned above,
    // differ.
    for (const eng::Ref<MainStart>& ref : SetOfLines) {
        MainStart* line = ref.get();
        if (!line) continue;
        line->NumberOfBalls = FrameworkInit::isVideoShowMode ? kDemoBallCount : _levelData.ballNum;
        line->finishProgress = _levelData.slowdownProgressPer;
        line->continueSameBallPer.assign(_levelData.continueSameBallPer.begin(), _levelData.continueSameBallPer.end());
        line->BaseSpeed = _levelData.BaseSpeed;
        line->starPushSpeed = _levelData.starPushSpeed;
        line->EndSpeed = _levelData.EndSpeed;
        line->StartBalls = _levelData.StartBalls;
        line->starProgress = _levelData.starProgressPer;
        line->StartSpeed = kStartSpeed;
    }

    // An existing third slot is looked up by name before one is cloned, and a reference already
    // set is kept. The clone is taken here because onStarted has not yet put a held ball into the
    // second slot.
    if (eng::Object* existing = engine().find("PivotOfNB3")) {
        if (!PivotForNewBalls3) PivotForNewBalls3 = existing;
    } else if (eng::Object* slot2 = PivotForNewBalls2.get()) {
        eng::Object* slot3 = engine().instantiate(*slot2, slot2->parent());
        slot3->name = "PivotOfNB3";
        PivotForNewBalls3 = slot3;
    }
    place(PivotForNewBalls.get(), kFiringSlot);
    place(PivotForNewBalls2.get(), kSecondSlot);
    place(PivotForNewBalls3.get(), kThirdSlot);

    if (eng::Object* sounds = engine().find("Sound Center (1)")) sounds->name = "Sound Center";
}

void ControlOfPl::onStarted() {
    // The flag pairs subscribe with unsubscribe: a second start does not register the handler
    // twice, and onDestroyed removes it only if it was added.
    if (!subscribed_) GameHUDControl::EndStopAllCoroutunes.subscribe(this, &ControlOfPl::EndStopAllCoroutunes);
    subscribed_ = true;
    mainCamera = object().getComponent<eng::Camera>();
    currentBc = object().getComponent<BonuseCenter>();
    if (!engine().find(kAimGuideName)) engine().createObject(kAimGuideName)->addComponent<AimGuide>()->turret = this;

    if (eng::Object* base = engine().find("Player_base")) {
        // The first active child counts as the equipped skin. Its angle relative to the body is
        // stored so both can turn together: a skin at 90 degrees over a body at 0 gives skinTurn_
        // 90, and when the body turns to 30 the skin goes to 120.
        for (eng::Object* skin : base->children()) {
            if (!skin->activeSelf()) continue;
            spine_PlayerAnimation = skin->getComponent<eng::SkeletonPlayer>();
            if (Player) skinTurn_ = skin->rotation() - Player->rotation();
            break;
        }
    }

    // Only running lines may remain, because AccessToThrow compares EndOfStartSpeed with the size
    // of this list; a disabled line left in it would never report and the turret would stay
    // locked. A dropped line's ccObject is hidden as well.
    std::erase_if(SetOfLines, [](const eng::Ref<MainStart>& ref) {
        MainStart* line = ref.get();
        if (!line) return true;
        if (line->enabled()) return false;
        if (BallControl* probe = line->TimeBall.get(); probe && probe->ccObject) probe->ccObject->object().setActive(false);
        return true;
    });

    // Duplicates are kept on purpose of weighting: lists {0,1,2} and {0,1} give a pool of five
    // entries in which colours 0 and 1 are each drawn twice as often as 2.
    FullSetOfCollorsNum.clear();
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        FullSetOfCollorsNum.insert(FullSetOfCollorsNum.end(), line->SetOfColorNum.begin(), line->SetOfColorNum.end());
    }
    CollorOfBallsNum = FullSetOfCollorsNum;

    // The balls come after the pool and currentBc are set, since drawColor reads the first and
    // CreateNewBall the second. The third slot is filled only when its prop is selected.
    CreateNewBall();
    CreateNewBall2();
    if (GameHUDControl::prop_select[2]) CreateNewBall3();
    if (EditCameraSize) SettingOfCameraSize();

    startRoutine(animateHeldBall(&ControlOfPl::SaveComponent));
    startRoutine(animateHeldBall(&ControlOfPl::SaveComponent2));
    startRoutine(animateHeldBall(&ControlOfPl::SaveComponent3));
}

void ControlOfPl::onDestroyed() {
    if (subscribed_) GameHUDControl::EndStopAllCoroutunes.unsubscribe(this, &ControlOfPl::EndStopAllCoroutunes);
    subscribed_ = false;
}

// Besides the rolling of the held balls this ends a waiting fire lock or stun release, so those
// locks keep the value they have at that moment.
void ControlOfPl::EndStopAllCoroutunes() { stopAllRoutines(); }

// The routine is given the slot's member and not a ball, and looks the ball up again every frame.
// It therefore follows whatever the queue puts there, idles while the slot is empty, and runs
// until it is stopped from outside.
eng::Routine ControlOfPl::animateHeldBall(eng::Ref<BallControl> ControlOfPl::*slot) {
    while (true) {
        co_await eng::endOfFrame();
        if (BallControl* body = (this->*slot).get()) body->AnimationOfBall(kHeldBallRoll);
    }
}

// ---- input ----

void ControlOfPl::update() {
    if (GameHUDControl::isGamePause) return;
    // Once the level is ending, input is no longer read and the frame step only looks for the
    // moment to finish.
    if (Player_off != 0) {
        checkLevelEnd();
        return;
    }
    // Only the x lock blocks input as a whole. The y and z locks stop shots alone, so aiming,
    // swapping and moving the base still work while they are set.
    if (CanThrow.x == 0.f) {
        const eng::Input& input = engine().input();
        const eng::Vec2 screen = input.touchPosition();
        const bool overInterface = input.touchHeld() && eng::UiSystem::of(engine()).isPointerOverUI(screen);
        const int mode = GameHUDControl::gameMode;
        if (mode == 1 || mode == 3) {
            handleSlidingTouch(screen, overInterface);
        } else {
            handleAimingTouch(screen, overInterface);
        }
        if (input.touchEnded()) {
            // In modes 1 and 3 a press on the turret may be the start of a drag, so the swap waits
            // for the release and needs exactly the point where the touch began; ending a single
            // pixel away counts as a drag. The other modes swap on the press, in
            // handleAimingTouch.
            if (cast(screen, PlayerInputLayer) && screen == tempTouchPoint) changeBall();
            touchDown = false;
            isDragBase = false;
        }
    }
    // A body without a ThrowBall component is no longer something Will could launch, so the firing
    // slot forgets it.
    if (BallControl* held = SaveComponent.get(); held && !held->object().getComponent<ThrowBall>()) SaveComponent.reset();
}

std::optional<eng::CastHit> ControlOfPl::cast(eng::Vec2 screen, int layer) {
    eng::Camera* camera = mainCamera.get();
    if (!camera) return std::nullopt;
    // The mask holds a single bit, so a cast sees one layer at a time: layer 3 gives mask 8.
    // Callers test the layers one after another, and that order decides which area wins where they
    // overlap.
    return engine().physics().castFromScreen(*camera, screen, 1u << unsigned(layer));
}

void ControlOfPl::handleAimingTouch(eng::Vec2 screen, bool overInterface) {
    const eng::Input& input = engine().input();
    if (!input.touchHeld() || overInterface) {
        // Lifting the finger, or moving it over the interface, clears the y lock. While the touch
        // stays held on the field y remains 1, which is why one press gives one shot.
        CanThrow.y = 0.f;
        if (!input.touchHeld() && input.pointerHovered()) followPointer(input.hoverPosition());
        return;
    }
    // The turret is tested before the base spots and the shooting area. touchDown lets the swap
    // happen once per press, and since it stays set until release, a finger sliding from the
    // turret onto the field does not fire.
    if (cast(screen, PlayerInputLayer)) {
        if (!touchDown) {
            touchDown = true;
            changeBall();
        }
        return;
    }
    if (std::optional<eng::CastHit> spot = cast(screen, PlayerBaseLayer)) {
        if (!touchDown) {
            touchDown = true;
            MusicControl::sound(SoundName::changeBase);
            // The base moves and not the body, which is its child and is carried along, keeping
            // its aim.
            if (eng::Object* base = Player ? Player->parent() : nullptr) base->setPosition(spot->collider->object().position());
        }
        return;
    }
    if (touchDown || !Player) return;
    const std::optional<eng::CastHit> area = cast(screen, ShotInputLayer);
    if (!area) return;
    ToTouch = area->point;
    // mainCamera needs no check of its own here, because cast returns a hit only when the camera
    // exists.
    const eng::Vec2 world = mainCamera->screenToWorld(screen);
    WorldTouch = {world.x, world.y, Player->position().z};
    turnTowards(world);
    // Aiming above runs on every held frame, but a shot needs all three locks at 0. Both locks are
    // set before Will starts so the next frame cannot start a second one. A new touch made during
    // the 0.5 s lock is not lost: if it is still held on the field when z clears, it fires then.
    if (CanThrow == eng::Vec3{0.f, 0.f, 0.f}) {
        CanThrow.y = 1.f;
        CanThrow.z = 1.f;
        startRoutine(Will());
    }
}

void ControlOfPl::turnTowards(eng::Vec2 world) {
    const eng::Vec3 from = Player->position();
    // The barrel points along the body's +x, so the angle to the target is the rotation itself: a
    // point 3 right of and 3 above the body gives 45 degrees. Callers must have checked Player.
    Player->setRotation(std::atan2(world.y - from.y, world.x - from.x) * eng::kRadToDeg);
    if (spine_PlayerAnimation) spine_PlayerAnimation->object().setRotation(Player->rotation() + skinTurn_);
}

// A mouse moving with no button held shows where a press would shoot; it never fires.
void ControlOfPl::followPointer(eng::Vec2 screen) {
    eng::UiSystem& ui = eng::UiSystem::of(engine());
    if (!Player || !mainCamera || ui.screenCovered() || ui.isPointerOverUI(screen)) return;
    // Over the turret or a base spot a press would swap or jump instead of shooting, so the barrel
    // does not follow the pointer there.
    if (cast(screen, PlayerInputLayer) || cast(screen, PlayerBaseLayer) || !cast(screen, ShotInputLayer)) return;
    turnTowards(mainCamera->screenToWorld(screen));
}

void ControlOfPl::handleSlidingTouch(eng::Vec2 screen, bool overInterface) {
    const eng::Input& input = engine().input();
    if (input.touchBegan()) tempTouchPoint = screen;
    if (!input.touchHeld() || overInterface) {
        CanThrow.y = 0.f;
        return;
    }
    const bool onTurret = cast(screen, PlayerInputLayer).has_value();
    if (onTurret) touchDown = true;
    // Once a drag has begun isDragBase keeps it going after the finger leaves the turret, until
    // the touch ends. A touch that slides onto the turret from elsewhere begins a drag too.
    if (onTurret || isDragBase) {
        isDragBase = true;
        movePlayerBase(screen);
    } else if (!touchDown && CanThrow == eng::Vec3{0.f, 0.f, 0.f} && cast(screen, ShotInputLayer)) {
        CanThrow.y = 1.f;
        CanThrow.z = 1.f;
        movePlayerBase(screen);
        startRoutine(Will());
    }
}

void ControlOfPl::movePlayerBase(eng::Vec2 screen) {
    eng::Object* base = Player ? Player->parent() : nullptr;
    eng::Camera* camera = mainCamera.get();
    if (!base || !camera) return;
    eng::Vec3 at = base->position();
    // Only x follows the finger. With paotaiX at 6.5 a touch at world x 8 leaves the base at 6.5,
    // and one at -2 puts it at -2. The limit must not be negative, as std::clamp needs its low
    // bound no higher than its high one.
    at.x = std::clamp(camera->screenToWorld(screen).x, -paotaiX, paotaiX);
    base->setPosition(at);
}

// ---- shooting and the queue ----

eng::Routine ControlOfPl::Will() {
    // Combos are counted per shot, so every line starts again from 0 before the ball flies.
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (line) line->currComboNum = 0;
    }
    shootBallCount += 1;
    playSkin("fashe");
    if (BallControl* held = SaveComponent.get()) {
        eng::Object& ball = held->object();
        // A ball can be fired while still gliding into its slot, for instance just after a swap.
        // Without this the old tween would go on pulling its local position to zero and its scale
        // to 1 under the new parent.
        eng::TweenSystem::of(engine()).killAll(ball);
        ball.setParent(engine().find("Will Create"), true);
        // Scale is set after the change of parent because the held ball was sized through its
        // slot; from here it has to match the balls on the chain.
        if (SimpleBall) ball.localScale = SimpleBall->localScale;
        if (ThrowBall* shot = ball.getComponent<ThrowBall>()) shot->setEnabled(true);
    }
    SoundCenter::play(engine(), "SC 0", &SoundCenter::Player_throw_ball);
    // With the prop, shots 1 to 9 move the queue up. Shot 10 resets the count and requests a
    // penetrating ball, which CreateNewBall puts straight into the empty firing slot, so the
    // second and third balls stay where they are.
    if (GameHUDControl::prop_select[0] && shootBallCount == kPenetratingEvery) {
        SoundCenter::play(engine(), "SC 9", &SoundCenter::Skill_chuantou_spawn);
        shootBallCount = 0;
        if (BonuseCenter* props = currentBc.get()) props->Fire_ball = true;
        CreateNewBall();
    } else {
        MoveBall2Up();
    }
    // z clears by time, y by releasing the touch, so the next shot needs both. Stopping the
    // routine during this wait leaves z set.
    co_await eng::seconds(kFireLockSeconds);
    CanThrow.z = 0.f;
}

int ControlOfPl::heldOrder() const {
    const auto* renderer = CurrentBall ? CurrentBall->getComponent<eng::SpriteRenderer>() : nullptr;
    return renderer ? renderer->sortingOrder : 0;
}

// Into a slot with the held balls' orientation, gliding there from where it is.
void ControlOfPl::placeInSlot(BallControl& ball, eng::Object& slot, int order) {
    eng::Object& o = ball.object();
    eng::TweenSystem& tweens = eng::TweenSystem::of(engine());
    // Earlier tweens are ended first, or a ball moved twice in quick succession would be drawn
    // towards two targets.
    tweens.killAll(o);
    if (CurrentBall) o.setRotation(CurrentBall->rotation());
    // The ball changes parent before the tweens start, because they work in the new slot's local
    // space, where the target is its origin at scale 1.
    o.setParent(&slot, true);
    tweens.localMove(o, {}, kSlotMoveSeconds);
    tweens.scale(o, 1.f, kSlotMoveSeconds);
    setOrder(o, order);
    // Shadows lie one below the common base order whichever slot the ball goes to, so they never
    // cover a held ball: with a base of 5, balls are drawn at 5 or 7 and shadows at 4.
    setShadowOrder(o, heldOrder() - 1);
}

void ControlOfPl::MoveBall2Up() {
    const int order = heldOrder();
    // Only the reference is dropped; the fired ball lives on under its new parent. Each slot is
    // emptied before its successor is written, so a missing ball leaves a null and not a stale
    // reference.
    SaveComponent.reset();
    if (BallControl* next = SaveComponent2.get(); next && PivotForNewBalls) {
        placeInSlot(*next, *PivotForNewBalls, order);
        SaveComponent = next;
    }
    SaveComponent2.reset();
    BallControl* third = SaveComponent3.get();
    // With the third-slot prop the waiting ball moves up and the new one appears at the back;
    // otherwise the second slot is refilled directly.
    if (GameHUDControl::prop_select[2] && third && PivotForNewBalls2) {
        placeInSlot(*third, *PivotForNewBalls2, order + 2);
        SaveComponent2 = third;
        SaveComponent3.reset();
        CreateNewBall3();
    } else {
        CreateNewBall2();
    }
}

eng::Object* ControlOfPl::newHeldBall(eng::Object& slot, const eng::Object& original, int colour) {
    eng::Object* ball = engine().instantiate(original, slot.position(), CurrentBall ? CurrentBall->rotation() : 0.f, &slot);
    ball->localPosition = {};
    ball->localScale = {1.f, 1.f, 1.f};
    ball->name = std::string(BallState::throwBall);
    if (BallControl* body = ball->getComponent<BallControl>()) {
        body->colorIndex = colour;
        // A colour below 0 or beyond the sprite list leaves the look of the template untouched,
        // which lets special balls pass through the same method.
        if (colour >= 0 && ballSpritesData && colour < int(ballSpritesData->ballSpritesList.size())) {
            body->SetOfS_Balls = ballSpritesData->ballSpritesList[size_t(colour)].imgBall;
            auto* renderer = ball->getComponent<eng::SpriteRenderer>();
            if (renderer && !body->SetOfS_Balls.empty()) renderer->sprite = body->SetOfS_Balls.front();
        }
    }
    // Activation comes last, when colour, sprite and place are already set; the template may
    // itself be inactive.
    ball->setActive(true);
    return ball;
}

void ControlOfPl::CreateNewBall() {
    eng::Object* slot = PivotForNewBalls.get();
    if (!slot || !CurrentBall) return;
    BonuseCenter* props = currentBc.get();
    GameHUDControl* hud = GameHUDControl::instance;
    eng::Object* ball = nullptr;
    // One request is served per call, in the order penetrating, bomb, multi. If the first two are
    // pending, this ball is penetrating and the bomb waits for the next call. A flag is cleared
    // only when its template exists, so otherwise the request stays and the next kind is tried.
    if (props && props->Fire_ball && hud && hud->ChuanTouBall) {
        props->Fire_ball = false;
        ball = newHeldBall(*slot, *hud->ChuanTouBall, kPenetratingBallIndex);
    } else if (props && props->Bomb_ball && hud && hud->BombBall) {
        props->Bomb_ball = false;
        ball = newHeldBall(*slot, *hud->BombBall, kBombBallIndex);
    } else if (props && props->Buff_5_Multi && hud && hud->MultiBall) {
        ball = newHeldBall(*slot, *hud->MultiBall, kMultiColorIndex);
        props->Buff_5_Multi = false;
    } else {
        ball = newHeldBall(*slot, *CurrentBall, FrameworkInit::isVideoShowMode ? kDemoFiringColor : drawColor());
    }
    setOrder(*ball, heldOrder());
    setShadowOrder(*ball, heldOrder() - 1);
    SaveComponent = ball->getComponent<BallControl>();
}

void ControlOfPl::CreateNewBall2() {
    eng::Object* slot = PivotForNewBalls2.get();
    if (!slot || !CurrentBall) return;
    int colour = drawColor();
    // The demonstration takes its colours from fixedBalls in turn, starting 3, 5, 4; after the
    // eleventh the random draw is used again.
    if (FrameworkInit::isVideoShowMode && fixedBallIndex < int(fixedBalls.size())) {
        colour = fixedBalls[size_t(fixedBallIndex)];
        fixedBallIndex += 1;
    }
    eng::Object* ball = newHeldBall(*slot, *CurrentBall, colour);
    setOrder(*ball, heldOrder() + 2);
    setShadowOrder(*ball, heldOrder() - 1);
    SaveComponent2 = ball->getComponent<BallControl>();
}

void ControlOfPl::CreateNewBall3() {
    eng::Object* slot = PivotForNewBalls3.get();
    if (!slot || !CurrentBall) return;
    SaveComponent3 = newHeldBall(*slot, *CurrentBall, drawColor())->getComponent<BallControl>();
}

int ControlOfPl::drawColor() {
    const std::vector<int>* from = &CollorOfBallsNum;
    if (from->empty() && !SetOfLines.empty() && SetOfLines.front()) from = &SetOfLines.front()->SetOfColorNum;
    if (from->empty()) return 0;
    return (*from)[size_t(engine().random().range(0, int(from->size())))];
}

// With three balls A, B, C in firing, second and third slot the result is B, C, A; with two, A and
// B trade places. A lone ball stays put, though sound and animation still play. The pointers are
// read up front because the slots' references are overwritten below.
void ControlOfPl::changeBall() {
    BallControl* first = SaveComponent.get();
    if (!first) return;
    MusicControl::sound(SoundName::changBall);
    playSkin("huanqiu");
    BallControl* second = SaveComponent2.get();
    BallControl* third = SaveComponent3.get();
    const int order = heldOrder();
    if (third && PivotForNewBalls3) {
        // The second slot may be empty here; the firing slot then ends up empty too, since it
        // takes over whatever the second one held.
        if (second) placeInSlot(*second, *PivotForNewBalls, order);
        placeInSlot(*third, *PivotForNewBalls2, order + 2);
        placeInSlot(*first, *PivotForNewBalls3, order);
        SaveComponent = second;
        SaveComponent2 = third;
        SaveComponent3 = first;
    } else if (second) {
        placeInSlot(*second, *PivotForNewBalls, order);
        placeInSlot(*first, *PivotForNewBalls2, order + 2);
        SaveComponent = second;
        SaveComponent2 = first;
    }
}

void ControlOfPl::updateBonuseBall() {
    eng::Object* slot = PivotForNewBalls.get();
    if (!slot) return;
    const auto& held = slot->children();
    // Children already being destroyed do not count. With no live ball in the slot nothing is
    // remade, and a pending request waits for the next CreateNewBall.
    if (std::none_of(held.begin(), held.end(), [](const eng::Object* o) { return !o->isDestroying(); })) return;
    if (BallControl* ball = SaveComponent.get()) engine().destroy(&ball->object());
    CreateNewBall();
}

bool ControlOfPl::isHaveBoomBall() const {
    for (const BallControl* body : {SaveComponent.get(), SaveComponent2.get(), SaveComponent3.get()}) {
        const ThrowBall* shot = body ? body->object().getComponent<ThrowBall>() : nullptr;
        if (shot && shot->This_BombBall) return true;
    }
    return false;
}

void ControlOfPl::SearchAvCollors() {
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        // While a line still has balls to generate, colours missing from the track can yet appear,
        // so the pool is left alone.
        if (line && line->NumberOfBalls > 0) return;
    }
    CollorOfBallsNum.clear();
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (!line) continue;
        for (const BallControl* ball : line->GeneratedBalls) {
            // Each colour enters once, so the weighting from the level lists is gone after this
            // and the remaining colours are equally likely. Negative indexes of special balls are
            // left out.
            if (ball->colorIndex >= 0 && !contains(CollorOfBallsNum, ball->colorIndex)) {
                CollorOfBallsNum.push_back(ball->colorIndex);
            }
        }
    }
    // Special balls stay while there are colours to play; ordinary ones must match the lines.
    auto stale = [this](const BallControl* held) {
        if (!held) return false;
        // With a pool of {1,4} a held 3 is replaced while a 4 or a negative index stays. With an
        // empty pool even special balls are replaced.
        if (CollorOfBallsNum.empty()) return true;
        const int k = held->colorIndex;
        return k >= 0 && !contains(CollorOfBallsNum, k);
    };
    // The replacement draws from the pool just rebuilt, so it matches a colour on the lines; its
    // CreateNewBall call also overwrites the reference to the destroyed ball.
    if (BallControl* held = SaveComponent.get(); stale(held)) {
        engine().destroy(&held->object());
        CreateNewBall();
    }
    if (BallControl* held = SaveComponent2.get(); stale(held)) {
        engine().destroy(&held->object());
        CreateNewBall2();
    }
    if (BallControl* held = SaveComponent3.get(); stale(held)) {
        engine().destroy(&held->object());
        CreateNewBall3();
    }
}

void ControlOfPl::resetBallColorNum() {
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        // The lists are appended without clearing, so a full set of {0,1,2} becomes {0,1,2,0,1,2}.
        // Copying it to the pool also undoes the narrowing done by SearchAvCollors.
        if (line) FullSetOfCollorsNum.insert(FullSetOfCollorsNum.end(), line->SetOfColorNum.begin(), line->SetOfColorNum.end());
    }
    CollorOfBallsNum = FullSetOfCollorsNum;
}

// ---- skin, stun, readiness, score ----

void ControlOfPl::playSkin(const char* animation) {
    eng::SkeletonPlayer* skin = spine_PlayerAnimation.get();
    if (!skin) return;
    // The one-shot animation replaces whatever runs on track 0, and the looping idle is queued
    // behind it, so a quick second shot restarts the movement and still ends in the idle.
    skin->tracks().setAnimation(0, animation, false);
    skin->tracks().addAnimation(0, "daiji", true);
}

void ControlOfPl::showHeldBalls(bool shown) {
    for (BallControl* body : {SaveComponent.get(), SaveComponent2.get(), SaveComponent3.get()}) {
        if (body) body->object().setActive(shown);
    }
}

void ControlOfPl::setPaotaiHit() {
    CanThrow.x = -1.f;
    playSkin("xuanzhuan");
    showHeldBalls(false);
    // A second hit restarts the stun: with 2 s per hit, hits at 0 and 1.5 s release at 3.5 s.
    // Without stopping the old timer the turret would come free at 2 s.
    stopRoutine(release_);
    release_ = startRoutine(releaseLater());
}

eng::Routine ControlOfPl::releaseLater() {
    co_await eng::seconds(timeStopPlayer);
    releasePaotai();
}

void ControlOfPl::releasePaotai() {
    CanThrow.x = 0.f;
    showHeldBalls(true);
}

void ControlOfPl::AccessToThrow() {
    // With two lines the call after the first one finishes sees 1 against 2 and returns. When z is
    // already 0 there is nothing to unlock, and the boss is not approached again.
    if (EndOfStartSpeed != static_cast<int>(SetOfLines.size()) || CanThrow.z == 0.f) return;
    CanThrow.z = 0.f;
    if (BossControl* theBoss = boss.get(); theBoss && GameHUDControl::gameMode == 3 && !theBoss->isActivation) {
        theBoss->bossActivation();
    }
}

void ControlOfPl::AddScoreGlobal(int score, eng::Color color, eng::Vec3 position) {
    if (color == eng::kWhite) return;
    // The total grows even without a HUD; only the display below depends on one.
    Score += score;
    GameHUDControl* hud = GameHUDControl::instance;
    if (!hud) return;
    const double now = engine().time().time;
    ScoreInBall* last = lastScoreText_.get();
    // Time and distance are measured from where and when the text first appeared, and merging does
    // not renew them. After 30 points at 0 s, 20 more at 0.5 s and 0.4 units away turn the text
    // into 50, while points at 0.9 s get a text of their own. A merged text keeps its first
    // colour.
    if (last && now - lastScoreTime_ < kScoreTextMerge && eng::distance(lastScoreAt_, position.xy()) < kScoreTextGap) {
        lastScorePoints_ += score;
        if (eng::TextRenderer* digits = last->t_socres.get()) digits->text = std::to_string(lastScorePoints_);
    } else if (const eng::Object* original = hud->scoresText.get()) {
        eng::Object* floating = engine().instantiate(*original);
        if (auto* text = floating->getComponent<ScoreInBall>()) {
            if (eng::TextRenderer* digits = text->t_socres.get()) digits->text = std::to_string(score);
            if (eng::TextRenderer* outline = text->co.get()) outline->outlineColor = color;
            lastScoreText_ = text;
            lastScoreAt_ = position.xy();
            lastScoreTime_ = now;
            lastScorePoints_ = score;
        }
        floating->setPosition(position);
        floating->setActive(true);
    }
    hud->setScores(Score);
}

void ControlOfPl::SettingOfCameraSize() {
    eng::Camera* camera = mainCamera.get();
    if (!camera) return;
    const eng::Vec2 screen = eng::RenderRegistry::of(engine()).screenSize();
    const int height = std::max(1, int(screen.y));
    // The division is between integers: 1920x1080 gives 1, so t is about 0.56 and the size about
    // 5.88, while 1080x1920 gives 0 and the full 7. A quotient of 2 goes past the wide size, to
    // about 4.75. The height is held to at least 1 to avoid dividing by zero.
    const float t = float(int(screen.x) / height) / kWideQuotient;
    camera->orthographicSize = kPortraitCameraSize + (kWideCameraSize - kPortraitCameraSize) * t;
}

// ---- records ----

const LevelData* ControlOfPl::levelRecord(std::string_view sceneName) {
    const int n = levelNumberOf(sceneName);
    if (n < 0) return nullptr;
    const GameData& data = GameData::instance();
    // Numbers count from 1 and the tables from 0, so level 1 reads entry 0. Endless play has no
    // level 0, hence its lower bound; elsewhere 0 is the tutorial. The pointer leads into the
    // shared tables, and setUpLevel copies the record.
    if (GameBean::selectGameMode == 1) {
        return n >= 1 && n <= int(data.levelEndlessData.size()) ? &data.levelEndlessData[size_t(n - 1)] : nullptr;
    }
    if (n == 0) return &data.levelGuideData;
    return n <= int(data.levelData.size()) ? &data.levelData[size_t(n - 1)] : nullptr;
}

eng::Color ControlOfPl::colorOfIndex(int colorIndex) {
    // Indexes past the last colour fall back to entry 0 just as negative ones do, so special balls
    // also get a valid colour.
    return colorOfBall[size_t(colorIndex >= 0 && colorIndex < int(colorOfBall.size()) ? colorIndex : 0)];
}

} // namespace game
