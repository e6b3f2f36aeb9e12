#include "game/turret/control_of_pl.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/chain/ball_state.h"
#include "game/chain/throw_ball.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"

#include "engine/core/object.h"
#include "game/chain/ball_control.h"
#include "game/chain/main_start.h"

namespace game {

const std::array<eng::Color, 7> ControlOfPl::colorOfBall = {{
    {0.05098f, 0.48235f, 0.92157f, 1.f}, // blue
    {0.29412f, 0.70588f, 0.01568f, 1.f}, // green
    {0.9686f, 0.8902f, 0.f, 1.f},        // yellow
    {0.8588f, 0.102f, 0.1372f, 1.f},     // red
    {0.95686f, 0.53725f, 0.08627f, 1.f}, // orange
    {0.9843f, 0.247f, 0.8039f, 1.f},     // purple
    {0.478f, 0.2823f, 0.925f, 1.f},      // violet
}};

void ControlOfPl::visitRefs(eng::RefRemap& remap) {
    remap(SetOfLines);
    remap(SimpleBall);
    remap(LastBall);
    remap(Player);
    remap(PivotForNewBalls);
    remap(PivotForNewBalls2);
    remap(CurrentBall);
    remap(SaveComponent);
    remap(SaveComponent2);
}

void ControlOfPl::onStarted() {
    FullSetOfCollorsNum.clear();
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (line) FullSetOfCollorsNum.insert(FullSetOfCollorsNum.end(), line->SetOfColorNum.begin(), line->SetOfColorNum.end());
    }
    CollorOfBallsNum = FullSetOfCollorsNum;
    if (CurrentBall && PivotForNewBalls && PivotForNewBalls2) {
        CreateNewBall();
        CreateNewBall2();
    }
}

void ControlOfPl::update() {
    if (GameHUDControl::isGamePause || Player_off != 0 || CanThrow.x != 0.f) return;
    const eng::Input& input = engine().input();
    const eng::Vec2 screen = input.touchPosition();
    if (!input.touchHeld() || eng::UiSystem::of(engine()).isPointerOverUI(screen)) {
        CanThrow.y = 0.f;
    } else if (eng::Camera* camera = eng::Camera::main(engine()); camera) {
        eng::PhysicsWorld& physics = engine().physics();
        if (physics.castFromScreen(*camera, screen, 1u << unsigned(PlayerInputLayer))) {
            if (!touchDown) {
                touchDown = true;
                changeBall();
            }
        } else if (!touchDown && Player && physics.castFromScreen(*camera, screen, 1u << unsigned(ShotInputLayer))) {
            const eng::Vec2 world = camera->screenToWorld(screen);
            const eng::Vec3 from = Player->position();
            const float angle = std::atan2(world.y - from.y, world.x - from.x) * eng::kRadToDeg;
            // The turret's up axis points at the touch.
            Player->setRotation(angle - 90.f);
            if (CanThrow == eng::Vec3{0.f, 0.f, 0.f}) {
                CanThrow.y = 1.f;
                CanThrow.z = 1.f;
                startRoutine(Will());
            }
        }
    }
    if (input.touchEnded()) touchDown = false;
    if (BallControl* held = SaveComponent.get(); held && !held->object().getComponent<ThrowBall>()) SaveComponent.reset();
}

eng::Routine ControlOfPl::Will() {
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (line) line->currComboNum = 0;
    }
    shootBallCount += 1;
    if (BallControl* held = SaveComponent.get()) {
        eng::Object& ball = held->object();
        ball.setParent(engine().find("Will Create"), true);
        if (CurrentBall) ball.localScale = SimpleBall ? SimpleBall->localScale : CurrentBall->localScale;
        if (ThrowBall* shot = ball.getComponent<ThrowBall>()) shot->setEnabled(true);
        SaveComponent.reset();
    }
    MoveBall2Up();
    co_await eng::seconds(kFireLockSeconds);
    CanThrow.z = 0.f;
}

void ControlOfPl::changeBall() {
    BallControl* first = SaveComponent.get();
    BallControl* second = SaveComponent2.get();
    if (!first || !second || !PivotForNewBalls || !PivotForNewBalls2) return;
    const int order = CurrentBall && CurrentBall->getComponent<eng::SpriteRenderer>()
                          ? CurrentBall->getComponent<eng::SpriteRenderer>()->sortingOrder
                          : 0;
    auto place = [&](BallControl& ball, eng::Object& slot, int ballOrder) {
        eng::Object& o = ball.object();
        o.setParent(&slot, false);
        o.localPosition = {};
        o.localScale = {1.f, 1.f, 1.f};
        o.setRotation(slot.rotation());
        if (auto* renderer = o.getComponent<eng::SpriteRenderer>()) renderer->sortingOrder = ballOrder;
        if (eng::Object* shadow = o.findChild("shadow")) {
            if (auto* renderer = shadow->getComponent<eng::SpriteRenderer>()) renderer->sortingOrder = order - 1;
        }
    };
    place(*second, *PivotForNewBalls, order);
    place(*first, *PivotForNewBalls2, order + 2);
    SaveComponent = second;
    SaveComponent2 = first;
}

void ControlOfPl::MoveBall2Up() {
    BallControl* next = SaveComponent2.get();
    if (!next || !PivotForNewBalls) return;
    eng::Object& ball = next->object();
    ball.setParent(PivotForNewBalls.get(), false);
    ball.localPosition = {};
    ball.localScale = {1.f, 1.f, 1.f};
    ball.setRotation(PivotForNewBalls->rotation());
    SaveComponent = next;
    SaveComponent2.reset();
    CreateNewBall2();
}

int ControlOfPl::drawColor() {
    const std::vector<int>* from = &CollorOfBallsNum;
    if (from->empty() && !SetOfLines.empty() && SetOfLines.front()) from = &SetOfLines.front()->SetOfColorNum;
    if (from->empty()) return 0;
    std::uniform_int_distribution<size_t> pick(0, from->size() - 1);
    return (*from)[pick(random_)];
}

eng::Object* ControlOfPl::makeHeldBall(eng::Object& slot, int colour, int order) {
    eng::Object* ball = engine().instantiate(*CurrentBall.get(), &slot);
    ball->localPosition = {};
    ball->localScale = {1.f, 1.f, 1.f};
    ball->setRotation(slot.rotation());
    ball->name = std::string(BallState::throwBall);
    if (BallControl* body = ball->getComponent<BallControl>()) {
        body->colorIndex = colour;
        if (ballSpritesData && colour >= 0 && colour < int(ballSpritesData->ballSpritesList.size())) {
            body->SetOfS_Balls = ballSpritesData->ballSpritesList[size_t(colour)].imgBall;
            if (auto* renderer = ball->getComponent<eng::SpriteRenderer>(); renderer && !body->SetOfS_Balls.empty()) {
                renderer->sprite = body->SetOfS_Balls.front();
            }
        }
    }
    if (auto* renderer = ball->getComponent<eng::SpriteRenderer>()) renderer->sortingOrder = order;
    if (eng::Object* shadow = ball->findChild("shadow")) {
        if (auto* renderer = shadow->getComponent<eng::SpriteRenderer>()) renderer->sortingOrder = order - 1;
    }
    ball->setActive(true);
    return ball;
}

void ControlOfPl::CreateNewBall() {
    if (!CurrentBall || !PivotForNewBalls) return;
    const int order = CurrentBall->getComponent<eng::SpriteRenderer>() ? CurrentBall->getComponent<eng::SpriteRenderer>()->sortingOrder : 0;
    SaveComponent = makeHeldBall(*PivotForNewBalls, drawColor(), order)->getComponent<BallControl>();
}

void ControlOfPl::CreateNewBall2() {
    if (!CurrentBall || !PivotForNewBalls2) return;
    const int order = CurrentBall->getComponent<eng::SpriteRenderer>() ? CurrentBall->getComponent<eng::SpriteRenderer>()->sortingOrder : 0;
    SaveComponent2 = makeHeldBall(*PivotForNewBalls2, drawColor(), order + 2)->getComponent<BallControl>();
}

void ControlOfPl::AccessToThrow() {
    if (EndOfStartSpeed == static_cast<int>(SetOfLines.size()) && CanThrow.z != 0.f) CanThrow.z = 0.f;
}

void ControlOfPl::AddScoreGlobal(int score, eng::Color color, eng::Vec3 /*position*/) {
    if (color == eng::kWhite) return;
    Score += score;
}

void ControlOfPl::SearchAvCollors() {
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (line && line->NumberOfBalls > 0) return;
    }
    CollorOfBallsNum.clear();
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (!line) continue;
        for (const BallControl* ball : line->GeneratedBalls) {
            const int k = ball->colorIndex;
            if (k >= 0 && std::find(CollorOfBallsNum.begin(), CollorOfBallsNum.end(), k) == CollorOfBallsNum.end()) {
                CollorOfBallsNum.push_back(k);
            }
        }
    }
    // Held balls of colours no longer on the lines are drawn again.
    auto stale = [this](const BallControl* held) {
        if (!held) return false;
        if (CollorOfBallsNum.empty()) return true;
        const int k = held->colorIndex;
        return k >= 0 && std::find(CollorOfBallsNum.begin(), CollorOfBallsNum.end(), k) == CollorOfBallsNum.end();
    };
    if (BallControl* held = SaveComponent.get(); stale(held)) {
        engine().destroy(&held->object());
        CreateNewBall();
    }
    if (BallControl* held = SaveComponent2.get(); stale(held)) {
        engine().destroy(&held->object());
        CreateNewBall2();
    }
}

void ControlOfPl::resetBallColorNum() {
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (line) FullSetOfCollorsNum.insert(FullSetOfCollorsNum.end(), line->SetOfColorNum.begin(), line->SetOfColorNum.end());
    }
    CollorOfBallsNum = FullSetOfCollorsNum;
}

void ControlOfPl::WinProcess(MainStart& GetScript) {
    GetScript.stopRoutine(GetScript.generateLineRoutine);
    GetScript.stopRoutine(GetScript.onlineSendRoutine);
    GetScript.Active = false;
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (line && line->Active) return;
    }
    CanThrow = {1.f, 1.f, 1.f};
}

const LevelData* ControlOfPl::levelRecord(std::string_view sceneName) {
    const size_t space = sceneName.find(' ');
    if (space == std::string_view::npos) return nullptr;
    int n = 0;
    const std::string_view digits = sceneName.substr(space + 1);
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (failed != std::errc() || end != digits.data() + digits.size() || n < 0) return nullptr;
    const GameData& data = GameData::instance();
    if (GameBean::selectGameMode == 1) {
        return n >= 1 && n <= int(data.levelEndlessData.size()) ? &data.levelEndlessData[size_t(n - 1)] : nullptr;
    }
    if (n == 0) return &data.levelGuideData;
    return n <= int(data.levelData.size()) ? &data.levelData[size_t(n - 1)] : nullptr;
}

eng::Color ControlOfPl::colorOfIndex(int colorIndex) {
    return colorOfBall[size_t(colorIndex >= 0 && colorIndex < int(colorOfBall.size()) ? colorIndex : 0)];
}

} // namespace game
