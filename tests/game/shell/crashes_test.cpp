/*
 * Checks the crash list on the debug display, where each kept report is a row with its time, a
 * button that logs its text and one that deletes it. Except for the removal test, the tests call
 * onDebugDraw() directly with a probe that records the drawing and can press one button. The
 * removal test goes through the renderer and queued touches instead. Reports are written to a
 * temporary folder and dated by a clock moved by hand, so times and row order are predictable.
 */
#include "game/shell/crashes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_draw.h"
#include "engine/core/engine.h"
#include "engine/device/kept_crash_reports.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "tests/common/temp_folder.h"
#include "tests/engine/core/probe.h"

namespace game {
namespace {

// A debug display that records what was drawn and presses the buttons it is told to.
class DebugDrawProbe : public eng::DebugDraw {
public:
    void line(eng::Vec2, eng::Vec2, eng::Color) override {}
    void circle(eng::Vec2, float, eng::Color) override {}
    void text(eng::Vec2, std::string_view t, eng::Color) override { texts.emplace_back(t); }
    // Reports a press when the button's corner equals pressAt exactly, so a test takes that
    // position from Crashes::logButton() instead of writing numbers. With pressAt null, nothing is
    // pressed.
    bool button(eng::Vec2 topLeft, eng::Vec2, std::string_view label) override {
        buttons.emplace_back(label);
        return pressAt && topLeft == *pressAt;
    }

    std::vector<std::string> texts;
    std::vector<std::string> buttons;
    // Borrowed: the position pointed to must live until drawing is over.
    const eng::Vec2* pressAt = nullptr;
};

class CrashesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().setConsole(nullptr);
        eng::KeptCrashReports::of(engine).use(&reports);
        crashes = engine.createObject("Crash Log")->addComponent<Crashes>();
    }

    eng::test::TempFolder folder;
    // Members are destroyed in reverse order, so the engine goes before the reports it was given a
    // pointer to, and the reports go before their clock and folder.
    eng::ManualClock clock{eng::DateTime::fromParts(2026, 3, 4, 5, 6, 7)};
    eng::CrashReports reports{folder.path(), &clock};
    eng::Engine engine;
    Crashes* crashes = nullptr;
};

TEST_F(CrashesTest, WithNoReportsOnlyTheHeadingShows) {
    DebugDrawProbe draw;
    crashes->onDebugDraw(draw);
    EXPECT_EQ(draw.texts, std::vector<std::string>{"Crash reports:"});
    EXPECT_TRUE(draw.buttons.empty());
}

TEST_F(CrashesTest, WithoutKeptReportsOnlyTheHeadingShows) {
    // Takes back what SetUp() attached. The report below still lands in the folder, so the bare
    // heading shows that the list comes through the engine and not from the disk.
    eng::KeptCrashReports::of(engine).use(nullptr);
    reports.writeReport("Kept elsewhere", "text");
    DebugDrawProbe draw;
    crashes->onDebugDraw(draw);
    EXPECT_EQ(draw.texts, std::vector<std::string>{"Crash reports:"});
}

TEST_F(CrashesTest, EachReportIsARowWithItsTimeAndTwoButtons) {
    reports.writeReport("First", "one");
    clock.advanceSeconds(60);
    reports.writeReport("Second", "two");
    DebugDrawProbe draw;
    crashes->onDebugDraw(draw);
    // Newest first: the report written at 05:06:07 is followed by one 60 seconds later, and the
    // 05:07:07 row comes out on top.
    EXPECT_EQ(draw.texts, (std::vector<std::string>{"Crash reports:", "Crash: 2026-03-04 05:07:07.000",
                                                    "Crash: 2026-03-04 05:06:07.000"}));
    EXPECT_EQ(draw.buttons, (std::vector<std::string>{"Log", "Remove", "Log", "Remove"}));
}

TEST_F(CrashesTest, LogWritesTheReportsText) {
    const std::string id = reports.writeReport("Save damaged", "kept aside as save.bad");
    std::vector<std::string> heard;
    // Added after the report is written, so what it hears comes from the button press alone.
    const int listener = engine.log().addListener(
        [&](eng::LogLevel, std::string_view message, std::string_view) { heard.emplace_back(message); });
    DebugDrawProbe draw;
    const eng::Vec2 logAt = Crashes::logButton(0);
    draw.pressAt = &logAt;
    crashes->onDebugDraw(draw);
    // The listener holds a reference to the local heard, while the engine outlives this test body,
    // so it has to be removed here.
    engine.log().removeListener(listener);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], reports.read(id).value());
    EXPECT_EQ(reports.list().size(), 1u);
}

TEST_F(CrashesTest, RemoveTouchedOnTheDebugDisplayDeletesThatReport) {
    const std::string older = reports.writeReport("Older", "a");
    // A second apart, so that which report is newer, and therefore in row 0, is beyond doubt.
    clock.advanceSeconds(1);
    const std::string newer = reports.writeReport("Newer", "b");

    eng::NullBackend backend{750, 1334};
    eng::Renderer renderer{engine, backend};
    renderer.debugOverlay = true;
    eng::test::runFrames(engine, 1);
    // A frame drawn without a touch must delete nothing; otherwise the check at the end would
    // prove little.
    ASSERT_EQ(reports.list().size(), 2u);

    // The newest is the first row; the input counts from the bottom-left, the display from the top-left.
    const eng::Vec2 corner = Crashes::removeButton(0);
    // Aims at the middle of the button and flips the height: a centre 100 below the top edge is
    // 1234 above the bottom. The 1334 must match the backend's height.
    const eng::Vec2 centre{corner.x + Crashes::kButtonSize.x / 2, 1334.f - (corner.y + Crashes::kButtonSize.y / 2)};
    engine.input().queueTouchDown(0, centre);
    eng::test::runFrames(engine, 1);
    // Press and release fall in separate frames. Once the newer report is gone the older one moves
    // up to row 0, under the same finger, and must still survive.
    engine.input().queueTouchUp(0, centre);
    eng::test::runFrames(engine, 1);

    const auto left = reports.list();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, older);
}

} // namespace
} // namespace game
