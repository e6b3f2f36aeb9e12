// The app's end: the quit request, and every scene and kept object going with its
// callbacks, newest scene first and the kept objects last.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

using test::EventLog;
using test::Probe;
using test::runFrames;

// The request only sets a flag: the engine still runs frames after it, and a frame doesn't clear
// it, so the loop may look at any point.
TEST(AppEnd, AQuitRequestIsKeptForTheLoopToSee) {
    Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    engine.requestQuit();
    runFrames(engine, 1);
    EXPECT_TRUE(engine.quitRequested());
}

TEST(AppEnd, ShutdownEndsTheScenesNewestFirstThenTheKeptObjects) {
    // Declared before the engine, so that it outlives the probes, which write to it as they are
    // destroyed.
    EventLog log;
    Engine engine;
    engine.scenes().registerBuilder("Level", [&log](Scene& scene, int) {
        scene.createObject("lobby")->addComponent<Probe>(&log, "lobby");
    });
    engine.scenes().registerBuilder("Setting", [&log](Scene& scene, int) {
        scene.createObject("setting")->addComponent<Probe>(&log, "setting");
    });
    engine.scenes().loadNow("Level");
    Object* keeper = engine.createObject("keeper");
    keeper->addComponent<Probe>(&log, "keeper");
    // The keeper no longer belongs to a scene, so it goes in the last step of the shutdown.
    engine.keepAcrossLoads(keeper);
    engine.scenes().loadNow("Setting", LoadMode::Additive);
    engine.scenes().load("Level"); // asked for, never carried out
    runFrames(engine, 1);
    // Still waiting when shutdown comes; the frame run afterwards must not bring it to life.
    engine.scenes().load("Setting", LoadMode::Additive);

    engine.shutdown();
    const int setting = log.indexOf("setting.destroyed");
    const int lobby = log.indexOf("lobby.destroyed");
    const int kept = log.indexOf("keeper.destroyed");
    // With setting at 0 or above, the two comparisons that follow also prove that the other events
    // were logged, since each index must be larger than the one before.
    ASSERT_GE(setting, 0);
    EXPECT_LT(setting, lobby);
    EXPECT_LT(lobby, kept);
    EXPECT_EQ(engine.objectCount(), 0u);
    EXPECT_TRUE(engine.scenes().loaded().empty());
    runFrames(engine, 1);
    EXPECT_TRUE(engine.scenes().loaded().empty()) << "a load asked for before the end is dropped";
}

} // namespace
} // namespace eng
