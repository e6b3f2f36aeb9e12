// Test helper: a straight track along +x with samples `interval` apart, and a chain line
// on "Main Camera" beside its turret and props, with balls placed where a test wants them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/chain/ball_control.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/shell/framework_init.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game::test {

class ChainFixture : public ::testing::Test {
protected:
    static constexpr float kInterval = 0.1f;


    // A track of `samples` samples from (0, 0) along +x.
    CurveCreator& makeTrack(int samples, float interval = kInterval) {
        eng::Object* o = engine.createObject("Track");
        track = o->addComponent<CurveCreator>();
        track->interval = interval;
        for (int i = 0; i < samples; ++i) track->SetOfPoints.push_back({float(i) * interval, 0.f, 0.f});
        return *track;
    }

    // The line with its turret and props, wired the way its start wires them. It does
    // not start (Active is off): tests drive its steps and sequences themselves.
    // The cannon on its base at `at`, its barrel (+x) pointing up and its firing slot 0.8
    // along it, as the turret's Player and PivotForNewBalls. Call inside a build scope.
    eng::Object* makeCannon(eng::Vec2 at) {
        eng::Object* base = engine.createObject("Player_base");
        base->localPosition = {at.x, at.y, 0.f};
        eng::Object* player = engine.createObject("Player", base);
        player->localRotation = 90.f;
        turret->Player = player;
        eng::Object* slot = engine.createObject("PivotOfNB", player);
        slot->localPosition = {0.8f, 0.f, 0.f};
        turret->PivotForNewBalls = slot;
        return player;
    }

    // What a player aims through: the main camera looking at the track, the play area the
    // turret takes touches on and the "Will Create" holder of new balls. Call inside a
    // build scope, after makeLine.
    void makeAimingField() {
        camera->localPosition = {0.f, 0.f, -10.f};
        camera->addComponent<eng::Camera>();
        eng::Object* area = engine.createObject("Shot Area");
        area->layer = turret->ShotInputLayer;
        area->addComponent<eng::BoxCollider>()->size = {40.f, 40.f};
        engine.createObject("Will Create");
    }

    MainStart& makeLine(int samples = 400) {
        makeTrack(samples);
        hudObject = engine.createObject("GameHUD");
        hud = hudObject->addComponent<GameHUDControl>();
        camera = engine.createObject("Main Camera");
        turret = camera->addComponent<ControlOfPl>();
        line = camera->addComponent<MainStart>();
        line->Active = false;
        props = camera->addComponent<BonuseCenter>();
        hud->currentBonuseCenter = props;
        turret->SetOfLines.push_back(line);
        line->GetOnce = turret;
        line->currBc = props;
        line->interval = track->interval;
        line->distance = MainStart::kBallDistance;
        line->ConvertTo = {6.f, MainStart::kBallDistance - 0.6f};
        track->SendTo = line;

        eng::Object* probe = engine.createObject("TimeBall");
        probe->setActive(false);
        timeBall = probe->addComponent<BallControl>();
        timeBall->ccObject = track;
        timeBall->msScript = line;
        line->TimeBall = timeBall;
        balls = engine.createObject("Balls");
        baseBall = engine.createObject("BaseBall", balls);
        baseBall->setActive(false);
        baseBall->addComponent<BallControl>();
        line->BaseBall = baseBall;
        return *line;
    }

    // A ball of the line at sample position `at` (index and fraction), not yet in its list.
    BallControl& makeBall(float at, int colour = 0) {
        eng::Object* o = engine.createObject("ball", balls);
        o->addComponent<eng::SpriteRenderer>();
        auto* body = o->addComponent<BallControl>();
        body->ccObject = track;
        body->msScript = line;
        body->c = static_cast<int>(at);
        body->t = at - float(body->c);
        body->colorIndex = colour;
        o->localPosition = {at * track->interval, 0.f, 0.f};
        return *body;
    }

    // A chain ball as makeBall makes it, appended as the new tail.
    BallControl& addBall(float at, int colour = 0) {
        BallControl& body = makeBall(at, colour);
        line->GeneratedBalls.push_back(&body);
        return body;
    }

    // A chain ball as addBall makes it, with the collider shots meet it by.
    BallControl& chainBall(float at, int colour) {
        BallControl& b = addBall(at, colour);
        b.object().addComponent<eng::CircleCollider>()->radius = 0.5f * MainStart::kBallDistance;
        return b;
    }
    // Touching chain balls from `head` backwards, one per colour (on a track of kInterval).
    void addRun(float head, const std::vector<int>& colours) {
        const float spacing = MainStart::kBallDistance / kInterval;
        for (size_t i = 0; i < colours.size(); ++i) chainBall(head - float(i) * spacing, colours[i]);
    }

    // Balls from the head backwards: each entry is the sample position of one ball.
    void addBalls(const std::vector<float>& positions) {
        for (float p : positions) addBall(p);
    }

    std::vector<float> positions() const {
        std::vector<float> out;
        for (const BallControl* b : line->GeneratedBalls) out.push_back(float(b->c) + b->t);
        return out;
    }

    void runFrames(int frames) { eng::HeadlessRunner(engine).runFrames(frames); }

    eng::Engine engine;
    CurveCreator* track = nullptr;
    eng::Object* hudObject = nullptr;
    GameHUDControl* hud = nullptr;
    eng::Object* camera = nullptr;
    ControlOfPl* turret = nullptr;
    MainStart* line = nullptr;
    BonuseCenter* props = nullptr;
    BallControl* timeBall = nullptr;
    eng::Object* balls = nullptr;
    eng::Object* baseBall = nullptr;
};

} // namespace game::test
