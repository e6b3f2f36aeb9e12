/*
 * Checks how animations are timed, queued and laid over a skeleton. SkeletonTracks holds a current
 * animation and a queue per track; update advances the time and calls the listeners, and apply
 * writes the resulting pose into a Skeleton. SkeletonPlayer does these steps once per engine frame
 * and passes errors on to the engine. The tests rest on two animations of the sample: "daiji"
 * lasts 1 s, "fashe" 0.5 s with a "shot" event at 0.2 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/skeleton_tracks.h"
#include "engine/assets/asset_root.h"
#include "engine/core/engine.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

using test::runFrames;

std::shared_ptr<const SkeletonData> cannon() {
    static auto data = SkeletonData::load(AssetRoot(MJ_SOURCE_ASSETS), "anim/cannon");
    return data;
}

// Drives tracks in frames of 1/60 s and logs what they report as "<what> <animation>@<frame>".
class TracksTest : public ::testing::Test {
protected:
    TracksTest() {
        tracks.onComplete = [this](int track, const SkeletonClip& a) {
            log.push_back("complete " + a.name + track_(track) + "@" + std::to_string(frame));
        };
        tracks.onEvent = [this](int track, const SkeletonClip& a, const EventKey& e) {
            log.push_back(e.name + " " + a.name + track_(track) + "@" + std::to_string(frame));
        };
    }
    // Track 0 gets no suffix, so the common log entries stay short; track 1 gives "complete
    // daiji/1@30".
    static std::string track_(int track) { return track == 0 ? "" : "/" + std::to_string(track); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the update, so whatever the first update reports is logged as frame
            // 1.
            ++frame;
            tracks.update(1.0 / 60.0);
        }
    }

    SkeletonTracks tracks{cannon()};
    std::vector<std::string> log;
    int frame = 0;
};

TEST_F(TracksTest, AOnceAnimationFiresItsEventAndCompletesOnce) {
    ASSERT_TRUE(tracks.setAnimation(0, "fashe", false));
    frames(120);
    // 0.2 s is the 12th frame, 0.5 s the 30th.
    EXPECT_EQ(log, (std::vector<std::string>{"shot fashe@12", "complete fashe@30"}));
    EXPECT_EQ(tracks.currentName(0), "fashe") << "it holds its last pose";
}

TEST_F(TracksTest, ALoopCompletesOncePerLoop) {
    tracks.setAnimation(0, "daiji", true);
    frames(180);
    EXPECT_EQ(log, (std::vector<std::string>{"complete daiji@60", "complete daiji@120", "complete daiji@180"}));
    // Track time runs on across loops and does not wrap at the animation's length: three loops of
    // 1 s read as 3.
    EXPECT_NEAR(tracks.trackTime(0), 3.0, 1e-9);
}

TEST_F(TracksTest, AQueuedAnimationWaitsForTheLoopInProgressThenItsDelay) {
    tracks.setAnimation(0, "daiji", true);
    frames(18); // 0.3 s into the first loop
    // The loop in progress ends at frame 60, and 0.25 s of delay is 15 frames, so the change falls
    // on frame 75: 18 + 56 = 74 still shows the old animation. The shot follows 12 frames later at
    // 87 and the end at 105, where "daiji" takes over and completes its loop at 165.
    tracks.addAnimation(0, "fashe", false, 0.25f);
    tracks.addAnimation(0, "daiji", true);
    EXPECT_EQ(tracks.queuedCount(0), 2u);
    frames(56);
    EXPECT_EQ(tracks.currentName(0), "daiji");
    frames(1); // 1.25 s: the end of the loop that was playing, plus the delay
    EXPECT_EQ(tracks.currentName(0), "fashe");
    frames(100);
    EXPECT_EQ(log, (std::vector<std::string>{"complete daiji@60", "shot fashe@87", "complete fashe@105",
                                             "complete daiji@165"}));
    EXPECT_EQ(tracks.currentName(0), "daiji");
    EXPECT_TRUE(tracks.currentLoops(0));
}

TEST_F(TracksTest, AddingToAnEmptyTrackWaitsOutTheDelay) {
    tracks.addAnimation(0, "fashe", false, 0.5f);
    // The animation is current at once, but its time stands still for the 30 frames of delay. That
    // moves the shot from frame 12 to 42 and the end from 30 to 60.
    EXPECT_EQ(tracks.currentName(0), "fashe");
    frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"shot fashe@42", "complete fashe@60"}));
}

TEST_F(TracksTest, ListenersMayRestartTheTrack) {
    // Replaces the fixture's listener, so these entries carry no name. The call to setAnimation
    // replaces the animation being reported while update is still running; the new one counts from
    // the next frame, which puts its shot at 30 + 12 = 42.
    tracks.onComplete = [this](int, const SkeletonClip& a) {
        log.push_back("complete@" + std::to_string(frame));
        if (a.name == "fashe") tracks.setAnimation(0, "fashe", false);
    };
    tracks.setAnimation(0, "fashe", false);
    frames(90);
    EXPECT_EQ(log, (std::vector<std::string>{"shot fashe@12", "complete@30", "shot fashe@42", "complete@60",
                                             "shot fashe@72", "complete@90"}));
}

TEST_F(TracksTest, TimeScaleAndTracksAreIndependent) {
    // Doubled speed halves the frame counts on both tracks: the shot comes at 6 instead of 12, the
    // ends at 15 and 30.
    tracks.timeScale = 2.0;
    tracks.setAnimation(0, "fashe", false);
    tracks.setAnimation(1, "daiji", true);
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"shot fashe@6", "complete fashe@15", "complete daiji/1@30"}));
}

TEST_F(TracksTest, ClearingATrackEmptiesItAndItsQueue) {
    tracks.setAnimation(0, "daiji", true);
    tracks.addAnimation(0, "fashe", false);
    // Clearing is silent: the dropped animation reports no completion, then or in the 120 frames
    // that follow.
    tracks.clearTrack(0);
    EXPECT_EQ(tracks.currentName(0), "");
    EXPECT_EQ(tracks.queuedCount(0), 0u);
    frames(120);
    EXPECT_TRUE(log.empty());
}

TEST_F(TracksTest, UnknownNamesAreReportedAndChangeNothing) {
    std::vector<std::string> errors;
    tracks.reportError = [&](const std::string& e) { errors.push_back(e); };
    tracks.setAnimation(0, "daiji", true);
    // A refused call returns false, reports once and leaves the playing animation and its track as
    // they were.
    EXPECT_FALSE(tracks.setAnimation(0, "dance", false));
    EXPECT_FALSE(tracks.addAnimation(0, "jump", false));
    EXPECT_EQ(tracks.currentName(0), "daiji");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"dance\""), std::string::npos);
}

TEST(SkeletonPose, AnimationsKeyBonesAndSlotsOverTheSetupPose) {
    struct Case {
        double time;
        float barrelY;
        float flashAlpha;
        bool flashShown;
    };
    // fashe: the barrel kicks back 18 by 0.08 s and returns by 0.5 s; the flash shows
    // from 0.2 s and fades out by 0.35 s.
    const Case cases[] = {
        {0.04, 11.f, 0.f, false},
        {0.2, 20.f - 18.f * (0.3f / 0.42f), 1.f, true},
        {0.3, 20.f - 18.f * (0.2f / 0.42f), 1.f / 3.f, true},
        {0.4, 20.f - 18.f * (0.1f / 0.42f), 0.f, false},
        {5.0, 20.f, 0.f, false},
    };
    // At 0.04 s the barrel is halfway through its kick, 20 - 9 = 11. The return takes 0.5 - 0.08 =
    // 0.42 s, and at 0.3 s there are 0.2 s of it left. The flash then has 0.05 of its 0.15 s fade
    // to go, so its alpha is 1/3. At 5 s the last pose is held.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Skeleton skeleton(cannon());
        SkeletonTracks tracks(cannon());
        tracks.setAnimation(0, "fashe", false);
        // One long step instead of many frames: the pose depends on the time reached, not on how
        // it was reached.
        tracks.update(c.time);
        skeleton.setToSetupPose();
        tracks.apply(skeleton);
        const SkeletonData& d = skeleton.data();
        const Slot& flash = skeleton.slots()[size_t(d.findSlot("flash"))];
        EXPECT_NEAR(skeleton.bones()[size_t(d.findBone("barrel"))].y, c.barrelY, 1e-3f);
        EXPECT_NEAR(flash.color.a, c.flashAlpha, 1e-3f);
        EXPECT_EQ(flash.attachment != nullptr, c.flashShown);
    }
}

TEST(SkeletonPose, AHigherTrackWinsWhereBothKeyTheSameBone) {
    auto data = SkeletonData::parse(R"({"bones": [{"name": "b", "rotation": 10}], "animations": {
        "low": {"bones": {"b": {"rotate": [{"time": 0, "value": 5}, {"time": 1, "value": 5}]}}},
        "high": {"bones": {"b": {"rotate": [{"time": 0, "value": 30}, {"time": 1, "value": 30}]}}}}})",
                                    "two");
    Skeleton skeleton(data);
    SkeletonTracks tracks(data);
    // The higher track is set first on purpose, to show that the track number decides and not the
    // order of the calls. The result is 10 + 30 = 40, without the 5 of the lower track.
    tracks.setAnimation(1, "high", true);
    tracks.setAnimation(0, "low", true);
    tracks.update(0.5);
    tracks.apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 40.f);
    tracks.clearTrack(1);
    // Applied again without a reset, and still 10 + 5 = 15: keys are added to the set-up rotation,
    // not to the present one.
    tracks.apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 15.f);
}

TEST(SkeletonPlayer, PosesEveryFrameAndReportsBadNames) {
    Engine engine;
    std::vector<std::string> errors;
    engine.reportError = [&](const std::string& e) { errors.push_back(e); };
    Object* turret = engine.createObject("turret");
    auto* player = turret->addComponent<SkeletonPlayer>(cannon(), "jade");
    const SkeletonData& d = player->skeleton().data();
    EXPECT_EQ(player->skeleton().skin()->name, "jade");
    player->tracks().setAnimation(0, "fashe", false);
    player->tracks().addAnimation(0, "daiji", true);
    int shots = 0;
    player->tracks().onEvent = [&](int, const SkeletonClip&, const EventKey& e) { shots += e.name == "shot"; };
    runFrames(engine, 12);
    EXPECT_EQ(shots, 1);
    const Bone& muzzle = player->skeleton().bones()[size_t(d.findBone("muzzle"))];
    // The muzzle sits 120 above the barrel bone, so its world height follows the recoil only if
    // world transforms are updated after the pose is applied.
    EXPECT_NEAR(muzzle.world.ty, 20.f - 18.f * (0.3f / 0.42f) + 120.f, 1e-3f) << "world transforms follow the pose";
    runFrames(engine, 18);
    EXPECT_EQ(player->tracks().currentName(0), "daiji");
    EXPECT_FALSE(player->setSkin("gold"));
    EXPECT_FALSE(player->tracks().setAnimation(0, "dance", true));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("turret"), std::string::npos);
    EXPECT_NE(errors[1].find("dance"), std::string::npos);
    player->tracks().clearTracks();
    // A value written by hand lasts until the player's next frame, which starts again from the
    // set-up pose.
    player->skeleton().bones()[size_t(d.findBone("barrel"))].y = 50.f;
    runFrames(engine, 1);
    EXPECT_FLOAT_EQ(player->skeleton().bones()[size_t(d.findBone("barrel"))].y, 20.f) << "no tracks: set-up pose";
}

} // namespace
} // namespace eng
