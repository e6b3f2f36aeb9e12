/*
 * Checks that script text becomes timed input steps, that bad text is refused with a place and a
 * reason, and that a player hands the steps to a real Input on the frame they fall due. The
 * parsing tests look at the steps or the InputScriptError straight from InputScript. The playback
 * tests build an InputScriptPlayer, through play() or by hand, and call queueDue for a frame
 * before beginFrame, then read what the input reports. Where an error is expected, ADD_FAILURE
 * stands right after the call, so a script that is wrongly accepted fails the test instead of
 * passing in silence.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/input_script.h"
#include "engine/core/input_script_player.h"
#include "tests/common/temp_folder.h"

namespace eng {
namespace {

using Kind = InputScriptStep::Kind;
using When = InputScriptStep::When;

TEST(InputScriptTest, ReadsEveryCommandWithItsTiming) {
    const InputScript script = InputScript::parse("# opening comment\n"
                                                  "\n"
                                                  "at 1.5 down world 0 -3.25   # first touch\n"
                                                  "move screen 10 20\n"
                                                  "up\n"
                                                  "wait 0.25\n"
                                                  "KEY Escape\n"
                                                  "at 90f tap screen 1 2\r\n"
                                                  "wait 4f\n"
                                                  "hover world 2 1\n",
                                                  "s.txt");
    struct Expected {
        Kind kind;
        When when;
        double amount;
        bool hasPoint;
        PointSpace space;
        Vec2 point;
        int line;
    };
    const std::vector<Expected> expected = {
        {Kind::Down, When::AtSeconds, 1.5, true, PointSpace::World, {0.f, -3.25f}, 3},
        {Kind::Move, When::AfterFrames, 1.0, true, PointSpace::Screen, {10.f, 20.f}, 4},
        {Kind::Up, When::AfterFrames, 1.0, false, PointSpace::Screen, {}, 5},
        {Kind::Wait, When::AfterSeconds, 0.25, false, PointSpace::Screen, {}, 6},
        {Kind::Key, When::AfterFrames, 0.0, false, PointSpace::Screen, {}, 7}, // at the wait's end
        {Kind::Down, When::AtFrame, 90.0, true, PointSpace::Screen, {1.f, 2.f}, 8},
        {Kind::Up, When::AfterFrames, 1.0, true, PointSpace::Screen, {1.f, 2.f}, 8}, // the tap's lift
        {Kind::Wait, When::AfterFrames, 4.0, false, PointSpace::Screen, {}, 9},
        {Kind::Hover, When::AfterFrames, 0.0, true, PointSpace::World, {2.f, 1.f}, 10}, // at the wait's end
    };
    // Has to stop the test on a mismatch: the loop indexes the parsed steps by the length of the
    // expected list and would read past the end of a shorter result.
    ASSERT_EQ(script.steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const InputScriptStep& step = script.steps[i];
        EXPECT_EQ(step.kind, expected[i].kind);
        EXPECT_EQ(step.when, expected[i].when);
        EXPECT_DOUBLE_EQ(step.amount, expected[i].amount);
        EXPECT_EQ(step.hasPoint, expected[i].hasPoint);
        EXPECT_EQ(step.line, expected[i].line);
        // For steps without a point, the Screen and {} in the table only fill the columns and are
        // not compared.
        if (step.hasPoint) {
            EXPECT_EQ(step.space, expected[i].space);
            EXPECT_EQ(step.point, expected[i].point);
        }
    }
    // The table has no column for keys, so the one Key step is checked here. Its line spells the
    // command "KEY", which shows that capitals are accepted.
    EXPECT_EQ(script.steps[4].key, Key::Escape);
}

TEST(InputScriptTest, BrokenLinesAreReportedWithFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;   // file:line:column
        const char* message; // part of the complaint
    };
    // Columns count from 1, and a tab counts as one: in "tap\tplanet" the bad word starts at
    // column 5. When something is missing, the place is just past the last word, so "down" gives 5
    // and "click" gives 6. When a word is wrong, the place is where that word starts, as with the
    // 'x' in "down world 1 x" at column 14.
    const Case cases[] = {
        {"jump world 1 2", "t.txt:1:1", "unknown command 'jump'"},
        {"down\n", "t.txt:1:5", "expected 'world' or 'screen' at the end of the line"},
        {"tap\tplanet 1 2", "t.txt:1:5", "expected 'world' or 'screen', found 'planet'"},
        {"# fine\ndown world 1 x", "t.txt:2:14", "expected a y coordinate, found 'x'"},
        {"at soon tap world 1 2", "t.txt:1:4", "expected a time"},
        {"at -1 key escape", "t.txt:1:4", "found '-1'"},
        {"at 2.5f key escape", "t.txt:1:4", "found '2.5f'"},
        {"at 2 key escape\nat 1 key escape", "t.txt:2:4", "before the time of an earlier line"},
        {"key home", "t.txt:1:5", "unknown key 'home'"},
        {"at 1 wait 2", "t.txt:1:6", "'wait' takes no 'at' time"},
        {"wait", "t.txt:1:5", "how long to wait"},
        {"up screen 1 2 3", "t.txt:1:15", "unexpected '3'"},
        {"at 1", "t.txt:1:5", "expected a command after the time"},
        {"click", "t.txt:1:6", "the name of an interface element"},
        {"sdk\n", "t.txt:1:4", "the message's method"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::parse(c.text, "t.txt");
            ADD_FAILURE() << "parsed";
        } catch (const InputScriptError& e) {
            const std::string message = e.what();
            // With a start position of 0, rfind can only match at the very beginning, so this is a
            // prefix test. The ": " belongs to it, otherwise an expected column 1 would also
            // accept column 14.
            EXPECT_EQ(message.rfind(std::string(c.where) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(InputScriptTest, AMissingFileIsNamed) {
    try {
        InputScript::load("/nonexistent/touches.txt");
        ADD_FAILURE() << "loaded";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/touches.txt"), std::string::npos);
    }
}

TEST(InputScriptTest, MessagesShowAShortEscapedPartOfTheBadToken) {
    struct Case {
        std::string text;
        std::string shown; // what the message quotes
    };
    // About a million characters, so a message that quoted the whole token would break the 300
    // character limit below.
    const std::string huge(1 << 20, 'z');
    // Control bytes are expected as readable \xNN text, which keeps a script from sending terminal
    // codes through an error message. Long tokens are cut after kShownChars characters and end in
    // "...". The rows reach different complaints, since a command, a key, a coordinate and a
    // surplus word must be shortened or escaped alike.
    const Case cases[] = {
        {"jump\x01\x7f\x1b[2J", "unknown command 'jump\\x01\\x7f\\x1b[2J'"},
        {huge, "unknown command '" + std::string(kShownChars, 'z') + "...'"},
        {"key " + huge, "unknown key '" + std::string(kShownChars, 'z') + "...'"},
        {"tap world 1 " + huge, "found '" + std::string(kShownChars, 'z') + "...'"},
        {"key escape \x02", "unexpected '\\x02'"},
    };
    for (const Case& c : cases) {
        // Cut short because the trace is printed with a failure, and two of the texts are nothing
        // but the huge token or nearly so.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            InputScript::parse(c.text, "t.txt");
            ADD_FAILURE() << "parsed";
        } catch (const InputScriptError& e) {
            const std::string message = e.what();
            EXPECT_LT(message.size(), 300u);
            EXPECT_NE(message.find(c.shown), std::string::npos) << message;
        }
    }
    // A character of several bytes is never cut in two.
    std::string accents;
    // This letter takes two bytes in UTF-8, so the limit counts characters and not bytes:
    // kShownChars letters fill 2 * kShownChars bytes. The five extra letters force the cut.
    for (size_t i = 0; i < kShownChars + 5; ++i) accents += "\xC3\xA9";
    EXPECT_EQ(shownScriptText(accents), accents.substr(0, 2 * kShownChars) + "...");
}

TEST(InputScriptTest, AByteOrderMarkAtTheStartIsSkipped) {
    // The last hex escape ends at the 'k' only because that is no hex digit. A command starting
    // with a letter from a to f would be swallowed by the escape and would need a split literal.
    const InputScript script = InputScript::parse("\xEF\xBB\xBFkey escape\n", "t.txt");
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].key, Key::Escape);
    try {
        InputScript::parse("\xEF\xBB\xBFjump", "t.txt");
        ADD_FAILURE() << "parsed";
    } catch (const InputScriptError& e) {
        // The three bytes of the mark do not count as columns, so the first word is still at
        // column 1.
        EXPECT_EQ(std::string(e.what()).rfind("t.txt:1:1: unknown command 'jump'", 0), 0u) << e.what();
    }
}

TEST(InputScriptTest, AFolderIsNoScript) {
    test::TempFolder folder;
    try {
        InputScript::load(folder.path());
        ADD_FAILURE() << "loaded";
    } catch (const InputScriptError& e) {
        // A folder does exist, so it gets a complaint of its own that says what is wrong with the
        // path.
        EXPECT_NE(std::string(e.what()).find(folder.path().string() + ": is a folder"), std::string::npos) << e.what();
    }
}

// What the game sees, frame by frame, from a script played into a real Input on 1/60 s frames.
struct Seen {
    uint64_t frame;
    // "began" and "ended" for touches, "back" for the Backspace key going down.
    std::string what;
    // Stays {} for key entries, which have no place.
    Vec2 at;
};

std::vector<Seen> play(const std::string& text, int frames) {
    // World points land on the screen at ten pixels per unit.
    InputScriptPlayer player(InputScript::parse(text, "p.txt"), [](Vec2 world) { return world * 10.f; });
    Input input;
    std::vector<Seen> seen;
    for (int f = 1; f <= frames; ++f) {
        const uint64_t frame = uint64_t(f);
        // The frame ends at f / 60 seconds, so "at 0.5" falls on frame 30. Queuing has to come
        // before beginFrame, so that a step due on a frame is visible to the questions asked in
        // that same frame.
        player.queueDue(input, frame, double(f) / 60.0);
        input.beginFrame();
        if (input.touchBegan()) seen.push_back({frame, "began", input.touchPosition()});
        if (input.touchEnded()) seen.push_back({frame, "ended", input.touchPosition()});
        if (input.keyDown(Key::Backspace)) seen.push_back({frame, "back", {}});
    }
    // A script that needs more frames than it was given is reported here; the caller still gets
    // the part that was seen.
    EXPECT_TRUE(player.finished());
    return seen;
}

TEST(InputScriptTest, StepsReachTheInputOnTheFrameTheyAreDue) {
    // The tap goes down on 30 and lifts on 31, and 0.1 s is 6 frames, hence the key on 37. Steps
    // keep the order of the script: "at 0.6" means frame 36, but its turn only comes after the
    // lift on 41, so it fires on 41 too. The parser lets 0.6 follow 40f, although 40 frames are
    // about 0.67 s.
    const std::vector<Seen> seen = play("at 0.5 tap world 1 2\n" // frame 30 ends at 0.5 s
                                        "wait 0.1\n"              // 6 frames after the lift
                                        "key backspace\n"
                                        "at 40f down screen 5 6\n"
                                        "up screen 7 8\n"         // the frame after
                                        "at 0.6 key backspace\n", // already past by then: at once
                                        60);
    const std::vector<Seen> expected = {
        {30, "began", {10.f, 20.f}}, {31, "ended", {10.f, 20.f}}, {37, "back", {}},
        {40, "began", {5.f, 6.f}},   {41, "ended", {7.f, 8.f}},   {41, "back", {}},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].frame, expected[i].frame);
        EXPECT_EQ(seen[i].what, expected[i].what);
        EXPECT_EQ(seen[i].at, expected[i].at);
    }
}

TEST(InputScriptTest, AnUpWithoutPointLiftsWhereTheFingerIs) {
    // The first step is due on frame 1 and the others follow one frame apart, so the lift is on
    // frame 3. Its place is that of the move, world 1 1 turned into screen 10 10, and not the 3 4
    // where the touch began.
    const std::vector<Seen> seen = play("down screen 3 4\nmove world 1 1\nup\n", 5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].frame, 3u);
    EXPECT_EQ(seen[1].at, (Vec2{10.f, 10.f}));
}

TEST(InputScriptTest, ClicksFindTheirElementAndSdkStepsReachTheSdkWhenTheyAreDue) {
    // The click goes down on frame 2 and lifts on 3, the SDK steps follow on 4 and 5, and the last
    // click is due on 6. An element's name runs to the end of the line and may hold spaces, as
    // "Level 12" does.
    InputScriptPlayer player(InputScript::parse("at 2f click Level 12\n"
                                                "sdk onPurchaseItemComplete 0,iap_golds_1\n"
                                                "sdk onFinishWatchVideo\n"
                                                "click b_gone\n",
                                                "c.txt"),
                             [](Vec2 world) { return world; });
    std::vector<std::string> asked;
    player.setLocateElement([&asked](std::string_view name) -> std::optional<Vec2> {
        asked.emplace_back(name);
        if (name == "Level 12") return Vec2{300.f, 500.f};
        return std::nullopt;
    });
    std::vector<std::string> answers;
    // Parentheses are added only when a text came along, so a message without one can be told from
    // a message with one.
    player.setInjectNative([&answers](const std::string& method, const std::optional<std::string>& text) {
        answers.push_back(method + (text ? "(" + *text + ")" : ""));
    });
    Input input;
    std::vector<Seen> seen;
    for (int f = 1; f <= 4; ++f) {
        player.queueDue(input, uint64_t(f), double(f) / 60.0);
        input.beginFrame();
        if (input.touchBegan()) seen.push_back({uint64_t(f), "began", input.touchPosition()});
        if (input.touchEnded()) seen.push_back({uint64_t(f), "ended", input.touchPosition()});
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].frame, 2u);
    EXPECT_EQ(seen[0].at, (Vec2{300.f, 500.f}));
    EXPECT_EQ(seen[1].frame, 3u); // a click is a one-frame tap
    // Only four frames have run, so the second SDK step must not have been delivered yet.
    EXPECT_EQ(answers, (std::vector<std::string>{"onPurchaseItemComplete(0,iap_golds_1)"}));
    // No beginFrame is needed here, since SDK steps go to the injected function from queueDue
    // itself and not through the input.
    player.queueDue(input, 5, 5.0 / 60.0);
    EXPECT_EQ(answers.back(), "onFinishWatchVideo");
    // The last click names nothing touchable: the run stops at that line.
    try {
        player.queueDue(input, 6, 6.0 / 60.0);
        ADD_FAILURE() << "clicked nothing";
    } catch (const InputScriptError& e) {
        const std::string message = e.what();
        // An error while playing names the file, the line and the step as written, without the
        // column that parse errors carry.
        EXPECT_EQ(message.rfind("c.txt:4: click b_gone", 0), 0u) << message;
    }
    // The locator is asked once for each click.
    EXPECT_EQ(asked, (std::vector<std::string>{"Level 12", "b_gone"}));
}

TEST(InputScriptTest, AnSdkStepTheSdkCannotTakeStopsTheRunAtItsLine) {
    for (bool hasSdk : {false, true}) {
        SCOPED_TRACE(hasSdk ? "an SDK that refuses the message" : "no SDK");
        InputScriptPlayer player(InputScript::parse("\nsdk onNothing\n", "n.txt"), [](Vec2 w) { return w; });
        if (hasSdk) {
            player.setInjectNative([](const std::string& method, const std::optional<std::string>&) {
                throw std::runtime_error("no message is called " + method);
            });
        }
        Input input;
        try {
            player.queueDue(input, 2, 2.0 / 60.0);
            ADD_FAILURE() << "answered";
        } catch (const InputScriptError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("n.txt:2: sdk onNothing: ", 0), 0u) << message;
        }
    }
}

} // namespace
} // namespace eng
