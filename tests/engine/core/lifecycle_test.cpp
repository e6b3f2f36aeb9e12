/*
 * Pins down when the engine calls components and what it does to objects: callback order, physics
 * steps, start order, activity, deferred destruction, template copies, lookups, hooks and
 * services. Most tests attach a Probe, which writes entries such as "a.update" into an EventLog,
 * run one or more frames and compare the log. Destruction only takes effect at the end of a frame,
 * so tests call destroy first, then run a frame, then check through a Ref.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

using test::EventLog;
using test::Probe;
using test::runFrames;

// Lower startOrder runs earlier. Of the three probe types this one comes first and ChainProbe
// last, while TurretProbe sets no order and lands between -10 and 10.
struct HudProbe : Probe {
    static constexpr int startOrder = -10;
    using Probe::Probe;
};
struct TurretProbe : Probe {
    using Probe::Probe;
};
struct ChainProbe : Probe {
    static constexpr int startOrder = 10;
    using Probe::Probe;
};

// Which callbacks a type gets is decided at compile time from what it declares.
struct Plain : Component {};
struct Updates : Component {
    void update() override {}
};
// The name alone is enough to be counted: this member is private, static and takes an argument, so
// it overrides nothing, yet the update bit is expected. Erring this way only wastes a call,
// whereas missing a real override would leave a component without its updates.
struct UnrelatedUpdate : Component {
private:
    static void update(UnrelatedUpdate*) {} // a helper of the same name must not break detection
};
// An override that is not public has to be found as well, or the component would silently get no
// physics steps.
struct ProtectedStep : Component {
protected:
    void physicsStep() override {}
};
// Checked while compiling, so a break in the detection stops the build before a test can run. Both
// directions matter: a declared callback sets its bit, and a component that declares only
// physicsStep must not get the update bit too.
static_assert(!(detail::callbacksOf<Plain>() & kCallUpdate));
static_assert(detail::callbacksOf<Updates>() & kCallUpdate);
static_assert(detail::callbacksOf<UnrelatedUpdate>() & kCallUpdate, "counted: costs one empty call at worst");
static_assert(detail::callbacksOf<ProtectedStep>() & kCallPhysicsStep);
static_assert(!(detail::callbacksOf<ProtectedStep>() & kCallUpdate));

// Picks the entries that end in the given suffix and keeps their order, so ".step" finds "a.step"
// by comparing from position 1. The length test must come first: for an entry shorter than the
// suffix the unsigned subtraction would wrap around.
std::vector<std::string> only(const EventLog& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : log.events) {
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
    }
    return out;
}

TEST(LifecycleTest, FrameRunsCallbacksInLoopOrder) {
    EventLog log; // outlives the engine, whose end still calls the probes
    Engine engine;
    engine.createObject("a")->addComponent<Probe>(&log, "a");
    // On an active object outside a build, created and enabled run inside addComponent itself;
    // started waits for the next frame.
    EXPECT_EQ(log.events, (std::vector<std::string>{"a.created", "a.enabled"}));

    // 0.02 s frame: exactly one physics step, after the start and before the update.
    engine.runFrame(0.02);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a.created", "a.enabled", "a.started", "a.step", "a.update",
                                                     "a.late"}));
}

TEST(LifecycleTest, PhysicsStepsFollowScaledTime) {
    EventLog log; // outlives the engine, whose end still calls the probes
    Engine engine;
    engine.createObject("a")->addComponent<Probe>(&log, "a");
    runFrames(engine, 60); // one second
    // A frame of 1/60 s is shorter than a 0.02 s step, so one second holds 50 steps spread over 60
    // frames and 10 frames get none. Updates do not depend on the step and run once a frame.
    EXPECT_EQ(only(log, ".step").size(), 50u);
    EXPECT_EQ(only(log, ".update").size(), 60u);

    engine.time().timeScale = 0.0; // nothing advances on scaled time
    // Emptied so that the counts below cover only the ten frames with time standing still. Updates
    // go on at a time scale of 0, only the steps stop.
    log.events.clear();
    runFrames(engine, 10);
    EXPECT_TRUE(only(log, ".step").empty());
    EXPECT_EQ(only(log, ".update").size(), 10u);
}

TEST(LifecycleTest, StartOrderByTypeThenCreationDuringABuild) {
    EventLog log; // outlives the engine, whose end still calls the probes
    Engine engine;
    {
        // While this scope lives, the created callbacks are held back. The closing brace releases
        // them, sorted by startOrder and, within one order, by creation, so it has to close before
        // the log is compared.
        Engine::BuildScope build(engine);
        // Made in the "wrong" order, as a scene file might list them.
        engine.createObject("chain")->addComponent<ChainProbe>(&log, "chain");
        engine.createObject("turret")->addComponent<TurretProbe>(&log, "turret");
        engine.createObject("hud")->addComponent<HudProbe>(&log, "hud");
        engine.createObject("turret2")->addComponent<TurretProbe>(&log, "turret2");
        EXPECT_TRUE(log.events.empty()) << "created callbacks wait for the end of the build";
    }
    // The chain was made first but has order 10, so it comes last; the two turrets share an order
    // and keep the sequence in which they were made. The same order must hold for started and for
    // the updates of a frame.
    EXPECT_EQ(only(log, ".created"),
              (std::vector<std::string>{"hud.created", "turret.created", "turret2.created", "chain.created"}));
    engine.runFrame(0.02);
    EXPECT_EQ(only(log, ".started"),
              (std::vector<std::string>{"hud.started", "turret.started", "turret2.started", "chain.started"}));
    EXPECT_EQ(only(log, ".update"),
              (std::vector<std::string>{"hud.update", "turret.update", "turret2.update", "chain.update"}));
}

TEST(LifecycleTest, InactiveObjectsWaitAndDisabledComponentsSkipFrames) {
    EventLog log; // outlives the engine, whose end still calls the probes
    Engine engine;
    Object* parent = engine.createObject("parent");
    // Switched off before the probe is added, since on an active object the created callback would
    // already have run inside addComponent.
    parent->setActive(false);
    Object* child = engine.createObject("child", parent);
    auto* probe = child->addComponent<Probe>(&log, "c");
    runFrames(engine, 2);
    EXPECT_TRUE(log.events.empty()) << "nothing runs under an inactive parent";

    parent->setActive(true);
    // The callbacks missed while inactive come as soon as the parent is switched on, without
    // waiting for a frame.
    EXPECT_EQ(log.events, (std::vector<std::string>{"c.created", "c.enabled"}));
    engine.runFrame(1.0 / 60.0);
    EXPECT_TRUE(log.contains("c.update"));

    log.events.clear();
    probe->setEnabled(false);
    engine.runFrame(1.0 / 60.0);
    // The entry comes from setEnabled; the frame after it must add nothing.
    EXPECT_EQ(log.events, (std::vector<std::string>{"c.disabled"}));

    probe->setEnabled(true);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(only(log, ".started").size(), 0u) << "started runs once";
    EXPECT_TRUE(log.contains("c.update"));
}

TEST(LifecycleTest, DestructionIsDeferredAndRefsReadGoneAfter) {
    EventLog log; // outlives the engine, whose end still calls the probes
    Engine engine;
    Object* parent = engine.createObject("parent");
    Object* child = engine.createObject("child", parent);
    auto* probe = child->addComponent<Probe>(&log, "c");
    // The raw pointers above dangle once the objects are gone, so the checks after that frame go
    // through these Refs only.
    Ref<Object> parentRef(parent);
    Ref<Object> childRef(child);
    Ref<Probe> probeRef(probe);
    engine.runFrame(1.0 / 60.0);

    engine.destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    log.events.clear();
    engine.runFrame(1.0 / 60.0);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(probeRef);
    // Guards the unsigned size() - 3 below, which would wrap around on a shorter log.
    ASSERT_GE(log.events.size(), 3u);
    EXPECT_EQ(log.events[log.events.size() - 3], "c.late") << "the frame runs to its end first";
    EXPECT_EQ(log.events[log.events.size() - 2], "c.disabled");
    EXPECT_EQ(log.events.back(), "c.destroyed");
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST(LifecycleTest, DelayedDestructionUsesScaledTime) {
    Engine engine;
    Object* o = engine.createObject("effect");
    Ref<Object> ref(o);
    engine.destroy(o, 0.5);
    // 29 frames are about 0.483 s and two more make about 0.517 s. Checking on either side of 0.5
    // s keeps the test from depending on how frame 30 rounds.
    runFrames(engine, 29);
    EXPECT_TRUE(ref);
    // Until then it is a live object: a notice on screen still draws and runs its routines.
    EXPECT_FALSE(o->isDestroying());
    runFrames(engine, 2);
    EXPECT_FALSE(ref);

    Object* now = engine.createObject("burst");
    engine.destroy(now);
    EXPECT_TRUE(now->isDestroying()) << "a plain destroy takes effect at this frame's end";
}

TEST(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    EventLog log; // outlives the engine, whose end still calls the probes
    Engine engine;
    Object* o = engine.createObject("o");
    auto* probe = o->addComponent<Probe>(&log, "p");
    // Given a component instead of an object, destroy removes only that part, again at the end of
    // the frame.
    engine.destroy(probe);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(o->getComponent<Probe>(), nullptr);
    EXPECT_TRUE(log.contains("p.destroyed"));
    EXPECT_EQ(engine.objectCount(), 1u);
}

// A component that remembers other objects and components by Ref.
struct Holder : Component {
    Ref<Object> target;
    Ref<Probe> probe;
    std::vector<Ref<Object>> list;
    int value = 0;
    // Copying a template hands each Ref to the remap, which turns references into the template
    // into references into the copy. A Ref field left out here would keep pointing at the
    // template's own objects. Plain data such as value needs no visit.
    void visitRefs(RefRemap& remap) override {
        remap(target);
        remap(probe);
        remap(list);
    }
};

TEST(LifecycleTest, TemplateCopiesRemapReferencesIntoTheCopy) {
    EventLog log; // outlives the engine, whose end still calls the probes
    Engine engine;
    Object* outside = engine.createObject("outside");
    Object* tmpl = engine.createObject("ball");
    tmpl->tag = "Ball";
    tmpl->layer = 8;
    tmpl->localPosition = {1, 2, 0};
    Object* shadow = engine.createObject("shadow", tmpl);
    shadow->setActive(false);
    auto* probe = shadow->addComponent<Probe>(&log, "tp");
    auto* holder = tmpl->addComponent<Holder>();
    holder->target = shadow;
    holder->probe = probe;
    // One reference inside the template and one outside it, so the same list shows both cases: the
    // first must change in the copy, the second must not.
    holder->list = {Ref<Object>(shadow), Ref<Object>(outside)};
    holder->value = 7;

    Object* parent = engine.createObject("parent");
    Object* copy = engine.instantiate(*tmpl, parent);
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->name, "ball");
    EXPECT_EQ(copy->tag, "Ball");
    EXPECT_EQ(copy->layer, 8);
    EXPECT_EQ(copy->parent(), parent);
    auto* copied = copy->getComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    Object* copiedShadow = copy->findChild("shadow");
    ASSERT_NE(copiedShadow, nullptr);
    EXPECT_FALSE(copiedShadow->activeSelf());
    EXPECT_EQ(copied->value, 7);
    EXPECT_EQ(copied->target.get(), copiedShadow) << "references into the template point into the copy";
    EXPECT_EQ(copied->probe.get(), copiedShadow->getComponent<Probe>());
    EXPECT_EQ(copied->list[0].get(), copiedShadow);
    EXPECT_EQ(copied->list[1].get(), outside) << "references out of the template stay";
    // Remapping must write to the copy's fields only, otherwise the next copy would be made from a
    // template that points into the first.
    EXPECT_EQ(holder->target.get(), shadow) << "the template is untouched";
}

TEST(LifecycleTest, FindByNameAndComponentsInChildren) {
    EventLog log; // outlives the engine, whose end still calls the probes
    Engine engine;
    Object* root = engine.createObject("Main Camera");
    Object* a = engine.createObject("SC 0", root);
    Object* b = engine.createObject("SC 1", root);
    a->addComponent<Probe>(&log, "a");
    b->addComponent<Probe>(&log, "b");
    b->setActive(false);

    EXPECT_EQ(engine.find("SC 0"), a);
    EXPECT_EQ(engine.find("SC 1"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(root->findChild("SC 1"), b) << "but children are, by path";

    std::vector<Probe*> active, all;
    // Without the second argument, components on inactive objects are left out, which drops "b";
    // passing true counts both.
    root->getComponentsInChildren(active);
    root->getComponentsInChildren(all, true);
    EXPECT_EQ(active.size(), 1u);
    EXPECT_EQ(all.size(), 2u);
}

} // namespace
} // namespace eng

namespace eng {
namespace {

TEST(EngineHooksTest, HooksMayAddAndRemoveHooksWhileTheyRun) {
    Engine engine;
    std::vector<std::string> calls;
    int second = 0;
    int first = engine.addHook(Phase::AfterUpdate, [&] {
        calls.push_back("first");
        // The id also serves as the mark that the setup has been done. This relies on addHook
        // giving back something other than 0, or the hooks would be added again on the next frame.
        if (second == 0) {
            // Enough new hooks to make a plain vector move the running one.
            for (int i = 0; i < 64; ++i) engine.addHook(Phase::AfterUpdate, [] {});
            second = engine.addHook(Phase::AfterUpdate, [&] { calls.push_back("second"); });
        }
    });
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(calls, std::vector<std::string>{"first"}) << "a hook added now runs from the next time on";
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));

    // The removal happens in an earlier phase of the same frame, so "second" must already be gone
    // when AfterUpdate comes. "first" is removed between frames, and together they leave nothing
    // to be logged.
    engine.addHook(Phase::FrameBegin, [&] { engine.removeHook(second); });
    engine.removeHook(first);
    calls.clear();
    engine.runFrame(1.0 / 60.0);
    EXPECT_TRUE(calls.empty());
}

// Reports its own end through static members, because the test looks at them after both the engine
// and the service are gone.
struct CountingService : EngineService {
    static inline int alive = 0;
    static inline bool objectsGoneFirst = false;
    Engine& engine;
    explicit CountingService(Engine& e) : engine(e) { ++alive; }
    ~CountingService() override {
        --alive;
        // Read while the engine is being torn down: the objects must be gone by now, yet the
        // engine must still be able to give their count.
        objectsGoneFirst = engine.objectCount() == 0;
    }
};

TEST(EngineServicesTest, MadeOnFirstUseAndEndedAfterTheObjects) {
    {
        Engine engine;
        engine.createObject("o");
        // Looking for a service does not make one; only service() does, and later calls of either
        // kind give the same instance.
        EXPECT_EQ(engine.findService<CountingService>(), nullptr);
        CountingService& s = engine.service<CountingService>();
        EXPECT_EQ(&engine.service<CountingService>(), &s);
        EXPECT_EQ(engine.findService<CountingService>(), &s);
        EXPECT_EQ(CountingService::alive, 1);
    }
    EXPECT_EQ(CountingService::alive, 0);
    EXPECT_TRUE(CountingService::objectsGoneFirst);
}

} // namespace
} // namespace eng
