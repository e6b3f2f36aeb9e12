/*
 * Checks how curves are sampled, how a clip orders its keys and events, and how ClipPlayer drives
 * a small tree of objects frame by frame. The fixture nests glow in lid in box, gives box a
 * half-second clip that plays once and a looping one of a second, and gathers events and errors in
 * two lists. Tests start a clip, step the engine with runFrames() and compare poses or lists. The
 * expected numbers rest on 60 frames to a second, so 15 frames are 0.25 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

using test::runFrames;

TEST(ClipCurve, SamplesLinearAndSteppedKeys) {
    ClipCurve curve;
    // A key's blend rules the stretch after it: the stepped key at 1 holds 10 up to 1.99, and the
    // value jumps to 20 at 2. The stretch from 2 to 3 is linear again, so 2.5 gives 10. Times
    // outside the keys take the nearest end's value.
    curve.keys = {{0.f, 0.f}, {1.f, 10.f, KeyBlend::Stepped}, {2.f, 20.f}, {3.f, 0.f}};
    struct Case {
        float time;
        float value;
    };
    const Case cases[] = {
        {-1.f, 0.f}, {0.f, 0.f}, {0.5f, 5.f}, {1.f, 10.f}, {1.5f, 10.f}, {1.99f, 10.f},
        {2.f, 20.f}, {2.5f, 10.f}, {3.f, 0.f}, {9.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(curve.sample(c.time), c.value, 1e-5f);
    }
}

TEST(AnimationClip, KeysAndEventsGoInTimeOrderWhateverOrderTheyAreAdded) {
    AnimationClip clip("c");
    // Keys with the same path and property share a curve, so these three make two curves. The
    // later time is added first to show that the keys get sorted.
    clip.key("", ClipProperty::ScaleX, 1.f, 2.f).key("", ClipProperty::ScaleX, 0.f, 1.f);
    clip.key("a", ClipProperty::ScaleX, 0.5f, 3.f);
    clip.event(0.8f, "late").event(0.2f, "early");
    ASSERT_EQ(clip.curves.size(), 2u);
    EXPECT_EQ(clip.curves[0].keys.front().time, 0.f);
    EXPECT_EQ(clip.events.front().name, "early");
    // With no length set, the last key at 1 s decides; a length set by hand then takes over.
    EXPECT_FLOAT_EQ(clip.duration(), 1.f);
    clip.length = 4.f;
    EXPECT_FLOAT_EQ(clip.duration(), 4.f);
}

class ClipPlayerTest : public ::testing::Test {
protected:
    ClipPlayerTest() {
        engine.reportError = [this](const std::string& e) { errors.push_back(e); };
        box = engine.createObject("box");
        lid = engine.createObject("lid", box);
        glow = engine.createObject("glow", lid);
        sprite = glow->addComponent<SpriteRenderer>();
        player = box->addComponent<ClipPlayer>();
        player->onEvent = [this](const ClipEvent& e) {
            // The frame number is stored with the name, so a test checks when an event fired as
            // well as that it did.
            events.push_back(e.name + "@" + std::to_string(engine.time().frameCount));
        };

        // Half a second: the box pops from 0 to 1, the lid turns on at 0.25, the glow fades in.
        auto open = std::make_shared<AnimationClip>("GetResBox Animation");
        open->key("", ClipProperty::ScaleX, 0.f, 0.f).key("", ClipProperty::ScaleX, 0.5f, 1.f);
        open->key("lid", ClipProperty::Active, 0.f, 0.f).key("lid", ClipProperty::Active, 0.25f, 1.f);
        open->key("lid/glow", ClipProperty::Alpha, 0.f, 0.f).key("lid/glow", ClipProperty::Alpha, 0.5f, 1.f);
        // Events sit on both ends of the clip, where one is most easily lost or fired twice.
        open->event(0.f, "begin").event(0.2f, "shine").event(0.5f, "end");
        player->addClip(open);

        auto spin = std::make_shared<AnimationClip>("CoinViewAnimation", ClipWrap::Loop);
        spin->key("", ClipProperty::Rotation, 0.f, 0.f).key("", ClipProperty::Rotation, 1.f, 360.f);
        spin->event(0.f, "turn").event(0.5f, "half");
        player->addClip(spin);
    }

    Engine engine;
    Object* box;
    Object* lid;
    Object* glow;
    SpriteRenderer* sprite;
    ClipPlayer* player;
    std::vector<std::string> events;
    std::vector<std::string> errors;
};

TEST_F(ClipPlayerTest, PlayShowsTheFirstPoseAtOnceAndAOnceClipStopsOnItsLast) {
    ASSERT_TRUE(player->play("GetResBox Animation"));
    // No frame has run yet, so these values can only come from play() itself.
    EXPECT_FLOAT_EQ(box->localScale.x, 0.f);
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_FLOAT_EQ(sprite->color.a, 0.f);
    // 15 frames are 0.25 s: halfway through both fades, and just on the key that turns the lid on.
    runFrames(engine, 15);
    EXPECT_NEAR(box->localScale.x, 0.5f, 1e-4f);
    EXPECT_TRUE(lid->activeSelf());
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4f);
    runFrames(engine, 15);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(box->localScale.x, 1.f);
    EXPECT_FLOAT_EQ(sprite->color.a, 1.f);
    // The clip never yields 7, so any further write by the player would show.
    box->localScale.x = 7.f;
    runFrames(engine, 5);
    EXPECT_FLOAT_EQ(box->localScale.x, 7.f) << "a stopped clip no longer drives its properties";
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClipPlayerTest, EventsFireOnceWhenThePlayheadReachesThem) {
    player->play("GetResBox Animation");
    // Twice the clip's length, so an event that fired again after the end would appear in the
    // list.
    runFrames(engine, 60);
    // 0.2 s is reached on the 12th frame, 0.5 s on the 30th.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1", "shine@12", "end@30"}));
}

TEST_F(ClipPlayerTest, ALoopFiresItsEventsEveryPass) {
    player->play("CoinViewAnimation");
    runFrames(engine, 150);
    // 150 frames are two and a half passes. The turn at frames 60 and 120 is the wrap to a new
    // pass, and the run ends halfway through the third, hence the 180 degrees below.
    EXPECT_EQ(events, (std::vector<std::string>{"turn@1", "half@30", "turn@60", "half@90", "turn@120", "half@150"}));
    EXPECT_TRUE(player->isPlaying("CoinViewAnimation"));
    EXPECT_NEAR(box->localRotation, 180.f, 1e-2f);
}

TEST_F(ClipPlayerTest, AListenerThatSwitchesClipsCutsTheOldOneShort) {
    player->onEvent = [this](const ClipEvent& e) {
        events.push_back(e.name);
        // Switches from inside the player's own callback. "shine" comes on frame 12, which leaves
        // 33 of the 45 frames, or 0.55 s: enough for "half" at 0.5 s but not for a second "turn".
        // The old clip's "end" must not come.
        if (e.name == "shine") player->play("CoinViewAnimation");
    };
    player->play("GetResBox Animation");
    runFrames(engine, 45);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "shine", "turn", "half"}));
    EXPECT_TRUE(player->isPlaying("CoinViewAnimation"));
}

TEST_F(ClipPlayerTest, UnknownClipsAndMissingChildrenAreReported) {
    EXPECT_FALSE(player->play("Nope"));
    EXPECT_FALSE(player->isPlaying());
    auto broken = std::make_shared<AnimationClip>("ScoreInBallAnimation");
    // The first curve names a child box does not have; the second moves box itself and has a
    // single key, so it holds 2.
    broken->key("missing", ClipProperty::PositionY, 0.f, 0.f).key("", ClipProperty::PositionY, 1.f, 2.f);
    player->addClip(broken);
    EXPECT_TRUE(player->play("ScoreInBallAnimation"));
    runFrames(engine, 60);
    EXPECT_FLOAT_EQ(box->localPosition.y, 2.f) << "the curves that bind still play";
    // One error for the unknown name and one for the missing child: 60 frames of playing must not
    // repeat the second.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Nope"), std::string::npos);
    EXPECT_NE(errors[1].find("missing"), std::string::npos);
}

TEST_F(ClipPlayerTest, PlayOnEnableReplaysEachTimeTheObjectComesBack) {
    player->playOnEnable = "GetResBox Animation";
    box->setActive(false);
    box->setActive(true);
    EXPECT_TRUE(player->isPlaying("GetResBox Animation"));
    // Longer than the 30 frames the clip needs, so the next return starts from a finished clip,
    // not a running one.
    runFrames(engine, 40);
    EXPECT_FALSE(player->isPlaying());
    box->setActive(false);
    box->setActive(true);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(box->localScale.x, 0.f);
}

TEST_F(ClipPlayerTest, ACopyPlaysOnItsOwnChildren) {
    player->play("GetResBox Animation");
    runFrames(engine, 10);
    // Copied a third of the way through, to show that the running state is not copied along.
    Object* copy = engine.instantiate(*box);
    auto* copied = copy->getComponent<ClipPlayer>();
    EXPECT_FALSE(copied->isPlaying());
    copied->play("GetResBox Animation");
    runFrames(engine, 30);
    // The copied glow starts at about 0.33, the alpha at the time of copying, and would stay there
    // if the copy still drove the original's children. The original ends its own clip in the same
    // 30 frames.
    EXPECT_FLOAT_EQ(copy->findChild("lid/glow")->getComponent<SpriteRenderer>()->color.a, 1.f);
    EXPECT_FLOAT_EQ(sprite->color.a, 1.f);
}

} // namespace
} // namespace eng
