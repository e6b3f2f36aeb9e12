// Build switches set from the command line: good values land, anything else is refused
// with a message naming the switch or the value, and leaves the switch as it was.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "game/shell/build_switches.h"
#include "game/shell/framework_init.h"

namespace game {
namespace {

// The switches are statics of FrameworkInit, so a value set by one row would still be there for
// the next; the two table-driven tests reset them before each row.
class BuildSwitchesTest : public testing::Test {};

TEST_F(BuildSwitchesTest, GoodValuesSetTheirSwitch) {
    struct Case {
        const char* assignment;
        // Called after apply(), so the lambda reads the switch as it is then and not as it was
        // when the table was built.
        std::function<bool()> holds;
    };
    // Each row moves its switch away from the value the list test below expects at the start, so
    // an apply() that did nothing would fail. Both spellings, true/false and 1/0, are taken.
    const Case cases[] = {
        {"isShowGuide=true", [] { return FrameworkInit::isShowGuide; }},
        {"isDebug=false", [] { return !FrameworkInit::isDebug; }},
        {"isUseSdk=0", [] { return !FrameworkInit::isUseSdk; }},
        {"isOpenAllLevel=1", [] { return FrameworkInit::isOpenAllLevel; }},
        {"isGoogleVersion=true", [] { return FrameworkInit::isGoogleVersion; }},
        {"isPaySuccess=true", [] { return FrameworkInit::isPaySuccess; }},
        {"isShowRate=true", [] { return FrameworkInit::isShowRate; }},
        {"isVideoShowMode=true", [] { return FrameworkInit::isVideoShowMode; }},
        {"timeScale=4", [] { return FrameworkInit::timeScale == 4; }},
        {"timeScale=20", [] { return FrameworkInit::timeScale == 20; }},
        {"startScene=LevelSelect", [] { return FrameworkInit::startScene == "LevelSelect"; }},
    };
    for (const Case& c : cases) {
        FrameworkInit::resetStatics();
        EXPECT_NO_THROW(BuildSwitches::apply(c.assignment)) << c.assignment;
        EXPECT_TRUE(c.holds()) << c.assignment;
    }
}

TEST_F(BuildSwitchesTest, BadNamesAndValuesAreRefusedByName) {
    struct Case {
        const char* assignment;
        const char* named; // what the message must contain
    };
    // Read together with the good values, time scales are whole numbers from 1 to 20: 20 is taken,
    // while 0, 21 and 1.5 are refused. Words are case-sensitive, so "TRUE" fails. The escaped
    // quotes make the message repeat the refused text exactly, even when the name is empty.
    const Case cases[] = {
        {"isShowGuides=true", "\"isShowGuides\""}, {"=true", "\"\""},          {"isShowGuide", "NAME=VALUE"},
        {"isShowGuide=yes", "\"yes\""},            {"isDebug=", "isDebug"},      {"isDebug=TRUE", "\"TRUE\""},
        {"timeScale=fast", "\"fast\""},            {"timeScale=1.5", "\"1.5\""}, {"timeScale=0", "\"0\""},
        {"timeScale=-2", "\"-2\""},                {"timeScale=21", "\"21\""},   {"timeScale=99999999999", "timeScale"},
        {"startScene=Level 3", "\"Level 3\""},     {"startScene=", "startScene"},
    };
    const std::string desktop = BuildSwitches::describe();
    for (const Case& c : cases) {
        FrameworkInit::resetStatics();
        try {
            BuildSwitches::apply(c.assignment);
            // Reached when apply() returns normally. Just std::invalid_argument is caught below,
            // so another kind of exception also fails the test.
            ADD_FAILURE() << c.assignment << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.assignment << ": " << e.what();
        }
        // Comparing the whole list catches a change to any switch it shows, not merely the one
        // named in the assignment.
        EXPECT_EQ(BuildSwitches::describe(), desktop) << c.assignment << " changed a switch";
    }
}

TEST_F(BuildSwitchesTest, TheListShowsEverySwitchWithItsValue) {
    const std::string desktop = BuildSwitches::describe();
    // The line end is part of each search text, so "timeScale=1" cannot be satisfied by a value
    // such as 10.
    for (const char* line : {"startScene=Menu\n", "isGoogleVersion=false\n", "isDebug=true\n", "isUseSdk=true\n",
                             "isPaySuccess=false\n", "isShowGuide=false\n", "isOpenAllLevel=false\n",
                             "isShowRate=false\n", "isVideoShowMode=false\n", "timeScale=1\n"}) {
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    }
    // A second describe() after the change shows that the list is made from the current values at
    // each call.
    BuildSwitches::apply("timeScale=3");
    EXPECT_NE(BuildSwitches::describe().find("timeScale=3\n"), std::string::npos);
}

} // namespace
} // namespace game
