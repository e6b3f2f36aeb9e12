#include "game/turret/aim_guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "game/data/game_bean.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

// A turret below a still chain line, its barrel pointing straight up from (0, -5).
class AimGuideTest : public test::ChainFixture {
protected:
    static constexpr float kSlotY = -4.2f; // the firing slot, where a shot leaves

    void SetUp() override {
        ChainFixture::SetUp();
        eng::Engine::BuildScope scope(engine);
        makeLine(4000);
        turret->sceneLevel = LevelData{};
        camera->addComponent<eng::Camera>();
        engine.createObject("Will Create");
        makeCannon({0.f, -5.f});
    }

    BallControl& ballAt(eng::Vec2 at) {
        BallControl& ball = addBall(0.f);
        ball.object().localPosition = {at.x, at.y, 0.f};
        return ball;
    }

    const AimGuide& guide() {
        eng::Object* o = engine.find("Aim Guide");
        EXPECT_NE(o, nullptr);
        return *o->getComponent<AimGuide>();
    }
};

// The line stops where a shot would first touch a ball along the aim (centres one ball
// apart), whatever order the chain lists them in; with none on the way, at the screen's edge.
TEST_F(AimGuideTest, EndsAtTheFirstBallAlongTheAimOrAtTheScreenEdge) {
    struct Case {
        const char* what;
        std::vector<eng::Vec2> balls;
        float endY;
    };
    const float top = 7.f; // the camera's half height above its centre at the origin
    for (const Case& k : {Case{"far ball listed first", {{0.f, 3.f}, {0.3f, 0.f}, {2.f, 0.f}}, 0.f},
                          Case{"none on the way", {{2.f, 0.f}, {-1.5f, 1.f}}, top}}) {
        SCOPED_TRACE(k.what);
        for (BallControl* b : line->GeneratedBalls) engine.destroy(&b->object());
        line->GeneratedBalls.clear();
        for (eng::Vec2 at : k.balls) ballAt(at);
        runFrames(2);
        ASSERT_TRUE(guide().shown());
        const eng::Vec2 end = guide().endPoint();
        EXPECT_NEAR(end.x, 0.f, 1e-4f);
        if (k.endY == top) {
            EXPECT_NEAR(end.y, top, 1e-3f);
        } else {
            // The shot's centre stops one ball distance from the ball at (0.3, 0).
            const float dy = std::sqrt(MainStart::kBallDistance * MainStart::kBallDistance - 0.09f);
            EXPECT_NEAR(end.y, -dy, 1e-3f);
        }
        EXPECT_GT(guide().dotCount(), 3);
        EXPECT_LE(guide().dotCount(), AimGuide::kMaxDots);
    }
}

TEST_F(AimGuideTest, HiddenWhenSwitchedOffInSlideLevelsAndOutOfPlay) {
    struct Case {
        const char* what;
        int setting;
        int mode;
        int playerOff;
        bool shown;
    };
    for (const Case k : {Case{"on", 1, 0, 0, true}, Case{"switched off", 0, 0, 0, false},
                         Case{"slide level", 1, 1, 0, false}, Case{"endless aiming", 1, 2, 0, true},
                         Case{"level ending", 1, 0, -1, false}}) {
        SCOPED_TRACE(k.what);
        GameBean::aimGuide = k.setting;
        GameHUDControl::gameMode = k.mode;
        turret->Player_off = k.playerOff;
        runFrames(2);
        EXPECT_EQ(guide().shown(), k.shown);
        EXPECT_EQ(guide().dotCount() > 0, k.shown);
    }
}

} // namespace
} // namespace game
