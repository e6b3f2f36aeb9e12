/*
 * Tests how scenes are built by name, swapped, stacked and loaded in the background. The fixture
 * registers builders that place probes in the scene, so a test can follow a load through the
 * shared log, through engine.find and through the list of built level numbers. A load asked for
 * with load() or loadInBackground() is carried out while frames run, so those tests call runFrames
 * before they check the result; loadNow() has its effect by the time it returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

using test::EventLog;
using test::Probe;
using test::runFrames;

struct SceneFixture : ::testing::Test {
    EventLog log; // outlives the engine, whose end still calls the probes
    Engine engine;
    // The numbers handed to the numbered builder, in build order; shows that "Level 12" reached it
    // as 12.
    std::vector<int> builtNumbers;

    void SetUp() override {
        engine.scenes().registerBuilder("Level", [this](Scene& scene, int) {
            scene.createObject("lobby")->addComponent<Probe>(&log, "lobby");
        });
        engine.scenes().registerBuilder("Sign", [this](Scene& scene, int) {
            scene.createObject("sign")->addComponent<Probe>(&log, "sign");
        });
        // The prefix ends in a space, which keeps "Level 12" apart from the plain "Level"
        // registered above.
        engine.scenes().registerNumbered("Level ", [this](Scene& scene, int number) {
            builtNumbers.push_back(number);
            scene.createObject("Main Camera")->addComponent<Probe>(&log, "level" + std::to_string(number));
        });
    }
};

TEST_F(SceneFixture, NamesMatchTheirBuilders) {
    struct Case {
        const char* name;
        bool known;
    };
    // The prefix alone is not enough: what follows it must be a number without a sign, so "Level
    // x", "Level -1" and "Level " match no builder.
    for (Case c : {Case{"Level", true}, Case{"Level 1", true}, Case{"Level 280", true}, Case{"Level x", false},
                   Case{"Level -1", false}, Case{"Level ", false}, Case{"Sign", true}, Case{"Shop", false}}) {
        EXPECT_EQ(engine.scenes().hasBuilder(c.name), c.known) << c.name;
    }
}

TEST_F(SceneFixture, SingleLoadReplacesAllButKeptObjects) {
    engine.scenes().loadNow("Level");
    Object* keeper = engine.createObject("FrameworkInit");
    engine.keepAcrossLoads(keeper);
    // A Ref turns false once its object is destroyed, so it can still be tested after the load,
    // when a plain pointer would dangle.
    Ref<Object> lobby(engine.find("lobby"));
    ASSERT_TRUE(lobby);

    engine.scenes().load("Level 12");
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level") << "loads happen at the end of the frame";
    runFrames(engine, 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 12");
    EXPECT_EQ(builtNumbers, std::vector<int>{12});
    EXPECT_FALSE(lobby);
    EXPECT_TRUE(log.contains("lobby.destroyed"));
    EXPECT_EQ(engine.find("FrameworkInit"), keeper);
    EXPECT_NE(engine.find("Main Camera"), nullptr);
}

TEST_F(SceneFixture, AdditiveLoadAndUnload) {
    engine.scenes().loadNow("Level");
    engine.scenes().load("Sign", LoadMode::Additive);
    runFrames(engine, 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level") << "a screen on top leaves the lobby active";
    ASSERT_NE(engine.find("sign"), nullptr);
    EXPECT_NE(engine.find("lobby"), nullptr);

    engine.scenes().unload("Sign");
    runFrames(engine, 1);
    EXPECT_EQ(engine.find("sign"), nullptr);
    EXPECT_NE(engine.find("lobby"), nullptr);
    // The one scene left is "Level"; unloading by name took away just the scene on top.
    EXPECT_EQ(engine.scenes().loaded().size(), 1u);
}

TEST_F(SceneFixture, ASceneLoadedInPlaceOfTheOthersStartsWithEveryLayerMeetingAndOneOnTopKeepsThem) {
    engine.scenes().loadNow("Level 3");
    PhysicsWorld& physics = engine.physics();
    physics.setLayersCollide(10, 10, false);
    // Takes the first and the last layer, so the ends of the table are covered as well as a layer
    // paired with itself.
    physics.setLayersCollide(0, kLayerCount - 1, false);

    engine.scenes().loadNow("Sign", LoadMode::Additive);
    EXPECT_FALSE(physics.layersCollide(10, 10)) << "a panel on top plays over the level's layers";

    engine.scenes().loadNow("Level");
    for (int a = 0; a < kLayerCount; ++a) {
        for (int b = 0; b < kLayerCount; ++b) ASSERT_TRUE(physics.layersCollide(a, b)) << a << " and " << b;
    }
}

TEST_F(SceneFixture, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    engine.scenes().loadNow("Level");
    auto load = engine.scenes().loadInBackground("Level 3");
    // Has to be set before the next frame, or the load could activate as soon as its preparation
    // is over.
    load->allowActivation = false;
    EXPECT_FLOAT_EQ(load->progress, 0.f);
    runFrames(engine, 1);
    // With no preparation steps the load reaches 0.9 in a single frame and then holds there; the
    // last tenth stands for activation.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    runFrames(engine, 5);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level");

    load->allowActivation = true;
    runFrames(engine, 1);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 3");
    // The load is done a frame before this check, which gives the new scene's probe a frame in
    // which to start.
    runFrames(engine, 1);
    EXPECT_TRUE(log.contains("level3.started"));
}

TEST_F(SceneFixture, PreparationStepsRunOneAFrameAndCarryTheProgressTo90Percent) {
    std::vector<int> stepsRun;
    engine.scenes().registerNumbered("Slow ", SceneBuilder{
        [this](Scene& scene, int) { scene.createObject("slow")->addComponent<Probe>(&log, "slow"); },
        [&stepsRun](int number) {
            std::vector<std::function<void()>> steps;
            // The loop index i is captured by value so that each step records its own number; the
            // list is captured by reference because the test reads it later.
            for (int i = 0; i < number; ++i) steps.push_back([&stepsRun, i] { stepsRun.push_back(i); });
            return steps;
        }});
    engine.scenes().loadNow("Level");
    auto load = engine.scenes().loadInBackground("Slow 4");
    load->allowActivation = false;
    std::vector<float> progress;
    for (int frame = 0; frame < 6; ++frame) {
        runFrames(engine, 1);
        progress.push_back(load->progress);
    }
    EXPECT_EQ(stepsRun, (std::vector<int>{0, 1, 2, 3}));
    // Four steps share the 0.9, so each adds 0.9 / 4 = 0.225. Frames 5 and 6 have no step left and
    // stay at 0.9.
    const std::vector<float> expected{0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f};
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << "frame " << i + 1;
    EXPECT_EQ(engine.find("slow"), nullptr) << "built only on activation";

    load->allowActivation = true;
    runFrames(engine, 1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Slow 4");
    EXPECT_EQ(stepsRun.size(), 4u) << "each step runs once";
}

TEST_F(SceneFixture, SceneValuesAreSetBeforeCreatedCallbacks) {
    struct Valued : Component {
        int speed = 0;
        // Starts at -1 so that a callback that never came differs from one that came too early and
        // saw a speed of 0.
        int seenAtCreation = -1;
        void onCreated() override { seenAtCreation = speed; }
    };
    engine.scenes().registerBuilder("Valued", [](Scene& scene, int) {
        auto* v = scene.createObject("v")->addComponent<Valued>();
        // The value is set after addComponent has returned and is still seen by onCreated, so the
        // callback must wait until the builder has filled in the object.
        v->speed = 5; // a value the level author set on the object
    });
    engine.scenes().loadNow("Valued");
    EXPECT_EQ(engine.find("v")->getComponent<Valued>()->seenAtCreation, 5);
}

} // namespace
} // namespace eng
