/*
 * Drives coroutine routines on small components through whole frames and checks when they resume
 * and what ends them. Starting a routine runs its body at once up to the first wait; after that it
 * moves on as runFrames plays frames. The bodies leave marks, flags or counters on their component
 * for the test to compare, and liveCount shows whether ended routines are gone from the engine.
 * Frames last exactly 1/60 s, so the expected frame numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

using test::runFrames;

// Marks where each routine resumed: "<what>@<frame>" or "<what>@step<n>".
struct Sequencer : Component {
    std::vector<std::string> marks;
    bool flag = false;
    RoutineHandle handle;

    std::string frameMark(const std::string& what) {
        return what + "@" + std::to_string(engine().time().frameCount);
    }

    // Goes through the kinds of wait one after another and leaves a mark after each, so the marks
    // show the frame in which each wait ended. The order matters: each wait begins in the phase
    // where the one before it resumed.
    Routine waitsEachKind() {
        marks.push_back(frameMark("begin"));
        co_await nextFrame();
        marks.push_back(frameMark("frame"));
        co_await nextPhysicsStep();
        marks.push_back(frameMark("step") + (engine().time().inPhysicsStep ? "-inside" : "-outside"));
        co_await endOfFrame();
        marks.push_back(frameMark("end"));
        co_await seconds(0.5);
        marks.push_back(frameMark("seconds"));
        // The condition reads the member flag, so the test can release the routine from outside
        // between frames.
        co_await until([this] { return flag; });
        marks.push_back(frameMark("until"));
        co_await child(3);
        marks.push_back(frameMark("after-child"));
    }

    // Awaited by waitsEachKind, which goes on once this body ends. With 0 frames it would leave
    // its mark without waiting.
    Routine child(int frames) {
        for (int i = 0; i < frames; ++i) co_await nextFrame();
        marks.push_back(frameMark("child-done"));
    }

    Routine forever() {
        while (true) {
            co_await nextFrame();
            marks.push_back("tick");
        }
    }

    // The handle has to be stored before the first wait ends. That works because startRoutine
    // returns at the first wait, and the test assigns its result to handle before it runs a frame.
    Routine stopsItself() {
        marks.push_back("one");
        co_await nextFrame();
        stopRoutine(handle);
        marks.push_back("still runs to its next wait");
        co_await nextFrame();
        marks.push_back("never");
    }

    // Destroying the object does not cut the body off on the spot; it runs on to its next wait and
    // is not resumed from there.
    Routine destroysOwnObject() {
        co_await nextFrame();
        engine().destroy(&object());
        co_await nextFrame();
        marks.push_back("never");
    }

    // Awaits a child that never ends, so its own mark could appear only if stopping the child
    // wrongly resumed the parent.
    Routine parentOf() {
        co_await forever();
        marks.push_back("parent resumed");
    }
};

TEST(RoutineTest, EachWaitResumesAtItsPhase) {
    Engine engine;
    auto* s = engine.createObject("s")->addComponent<Sequencer>();
    runFrames(engine, 1); // frame 1
    s->startRoutine(s->waitsEachKind());
    EXPECT_EQ(s->marks, (std::vector<std::string>{"begin@1"})) << "runs at once up to its first wait";

    // The physics step wait therefore begins after frame 2's step has passed, and is met by the
    // step of frame 3.
    runFrames(engine, 1); // frame 2: its physics step ran before the frame wait resumed
    EXPECT_EQ(s->marks.back(), "frame@2");
    runFrames(engine, 1); // frame 3
    EXPECT_EQ(s->marks, (std::vector<std::string>{"begin@1", "frame@2", "step@3-inside", "end@3"}));

    // Frame 3 ended at 3/60 s; 0.5 s more is due in frame 33.
    runFrames(engine, 29);
    // Frames 4 to 32 have run, and 32/60 s is still short of 3/60 + 30/60 = 33/60 s.
    EXPECT_EQ(s->marks.back(), "end@3");
    runFrames(engine, 1);
    EXPECT_EQ(s->marks.back(), "seconds@33");

    runFrames(engine, 5);
    EXPECT_EQ(s->marks.back(), "seconds@33") << "until waits for its condition";
    s->flag = true;
    runFrames(engine, 1);
    // The five frames before were 34 to 38, so the flag is first seen as true in frame 39.
    EXPECT_EQ(s->marks.back(), "until@39");
    // The child begins in frame 39 and waits for frames 40, 41 and 42. Its parent resumes in that
    // same frame 42, not one later.
    runFrames(engine, 3);
    EXPECT_EQ(s->marks[s->marks.size() - 2], "child-done@42");
    EXPECT_EQ(s->marks.back(), "after-child@42") << "the parent goes on when its child ends";
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST(RoutineTest, RealSecondsIgnoreTimeScale) {
    struct Waiter : Component {
        bool scaledDone = false, realDone = false;
        Routine scaled() {
            co_await seconds(0.1);
            scaledDone = true;
        }
        Routine real() {
            co_await realSeconds(0.1);
            realDone = true;
        }
    };
    Engine engine;
    auto* w = engine.createObject("w")->addComponent<Waiter>();
    w->startRoutine(w->scaled());
    w->startRoutine(w->real());
    engine.time().timeScale = 0.0;
    // Ten frames are about 0.167 s of real time, past the 0.1 s wait, while scaled time stands
    // still at a time scale of 0.
    runFrames(engine, 10);
    EXPECT_TRUE(w->realDone);
    EXPECT_FALSE(w->scaledDone);
}

TEST(RoutineTest, PhysicsStepWaitsRunOncePerStep) {
    struct Stepper : Component {
        int steps = 0;
        Routine run() {
            while (true) {
                co_await nextPhysicsStep();
                ++steps;
            }
        }
    };
    Engine engine;
    auto* s = engine.createObject("s")->addComponent<Stepper>();
    s->startRoutine(s->run());
    runFrames(engine, 60);
    // 60 frames make one second, so 50 steps mean a step of 0.02 s; the 0.1 s frame below then
    // holds five.
    EXPECT_EQ(s->steps, 50);
    engine.runFrame(0.1); // a slow frame catches up with five steps
    EXPECT_EQ(s->steps, 55);
}

TEST(RoutineTest, StoppingFromInsideEndsAtTheNextWait) {
    Engine engine;
    auto* s = engine.createObject("s")->addComponent<Sequencer>();
    s->handle = s->startRoutine(s->stopsItself());
    EXPECT_TRUE(s->handle.running());
    runFrames(engine, 3);
    EXPECT_EQ(s->marks, (std::vector<std::string>{"one", "still runs to its next wait"}));
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST(RoutineTest, RoutinesEndWithTheirObjectOrOwnerStop) {
    Engine engine;
    auto* a = engine.createObject("a")->addComponent<Sequencer>();
    a->startRoutine(a->destroysOwnObject());
    auto* b = engine.createObject("b")->addComponent<Sequencer>();
    RoutineHandle forever = b->startRoutine(b->forever());
    b->startRoutine(b->forever());
    auto* c = engine.createObject("c")->addComponent<Sequencer>();
    c->startRoutine(c->forever());
    // One routine of a, two of b and one of c.
    EXPECT_EQ(engine.routines().liveCount(), 4u);

    runFrames(engine, 3);
    EXPECT_EQ(engine.routines().liveCount(), 3u) << "a's routine ended with its object";

    b->stopAllRoutines();
    // Both ways of stopping take effect at once: no frame runs between the calls and the checks.
    EXPECT_FALSE(forever.running());
    c->object().setActive(false); // an inactive object ends its routines
    EXPECT_EQ(engine.routines().liveCount(), 0u);
    size_t ticks = b->marks.size();
    runFrames(engine, 3);
    EXPECT_EQ(b->marks.size(), ticks);
}

TEST(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
    Engine engine;
    auto* s = engine.createObject("s")->addComponent<Sequencer>();
    RoutineHandle parent = s->startRoutine(s->parentOf());
    runFrames(engine, 2);
    // The parent and the child it awaits count as two live routines.
    EXPECT_EQ(engine.routines().liveCount(), 2u);
    s->stopRoutine(parent);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
    runFrames(engine, 2);
    // Both ticks come from the two frames before the stop; the later frames add nothing.
    EXPECT_EQ(s->marks, (std::vector<std::string>{"tick", "tick"}));
}

TEST(RoutineTest, AnExceptionEndsOnlyItsRoutineAndIsReported) {
    struct Thrower : Component {
        Routine run() {
            co_await nextFrame();
            throw std::runtime_error("bad row");
        }
    };
    Engine engine;
    std::vector<std::string> errors;
    engine.reportError = [&](const std::string& m) { errors.push_back(m); };
    auto* t = engine.createObject("t")->addComponent<Thrower>();
    t->startRoutine(t->run());
    // The first frame resumes the routine into its throw. The second shows that the engine keeps
    // running and that the error is reported once.
    runFrames(engine, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad row"), std::string::npos);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

} // namespace
} // namespace eng
