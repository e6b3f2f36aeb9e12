/*
 * Checks that toggles sharing a group keep to one choice, and that notifications and checkmarks
 * agree with their states. The fixture runs one frame so that the group can start, then empties
 * the log. The main test walks a table of actions in order, mixing taps, direct calls and silent
 * calls, and compares states, log and checkmarks after each one. The last test taps a toggle that
 * is not interactable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using test::UiTest;

// Three toggles side by side in one group, each with a checkmark; every notification is
// logged as "<index>=<on>".
class ToggleTest : public UiTest {
protected:
    // Member initialisers run after the base class is built, so the canvas behind root() already
    // exists here.
    ToggleGroup* group = root().addComponent<ToggleGroup>();
    Toggle* toggles[3] = {};
    Image* marks[3] = {};
    std::vector<std::string> heard;

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            Image* back = imageBox(root(), "toggle" + std::to_string(i), {-200.f + 200.f * float(i), 0}, {100, 100});
            marks[i] = imageBox(back->object(), "mark", {0, 0}, {50, 50});
            // The mark lies over the middle of its toggle, where click() taps, so it must not take
            // the touch itself.
            marks[i]->raycastTarget = false;
            Toggle* t = back->object().addComponent<Toggle>();
            t->setCheckmark(marks[i]);
            t->setGroup(group);
            t->onValueChanged.subscribe(this, [this, i](bool on) { heard.push_back(std::to_string(i) + "=" + (on ? "1" : "0")); });
            toggles[i] = t;
        }
        frame(); // the group starts: with none on, the first goes on
        // Drops what the group's start notified, so the tests hear only their own changes.
        heard.clear();
    }
    std::string states() const {
        std::string s;
        for (Toggle* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    }
    void click(int i) { tap(at(-200.f + 200.f * float(i), 0)); }
};

TEST_F(ToggleTest, OnlyOneOfTheGroupIsOnAndEachChangeIsHeardOnce) {
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* states;
        std::vector<std::string> heard;
    };
    // The steps build on each other: nothing is reset between them, and allowSwitchOff stays true
    // once it is set. When one toggle replaces another, the one going off is heard first.
    const Step steps[] = {
        {"at start", [] {}, "100", {}},
        {"click the second", [this] { click(1); }, "010", {"0=0", "1=1"}},
        {"click it again: one must stay on", [this] { click(1); }, "010", {}},
        {"set the third silently", [this] { toggles[2]->setIsOnWithoutNotify(true); }, "001", {}},
        {"set the first", [this] { toggles[0]->setIsOn(true); }, "100", {"2=0", "0=1"}},
        {"setting what it is tells nobody", [this] { toggles[0]->setIsOn(true); }, "100", {}},
        {"allow switching off, click the first",
         [this] {
             group->allowSwitchOff = true;
             click(0);
         },
         "000", {"0=0"}},
        {"all off silently after one on",
         [this] {
             // Something has to be on for setAllOff to have work to do; its false keeps the change
             // silent.
             toggles[1]->setIsOnWithoutNotify(true);
             group->setAllOff(false);
         },
         "000", {}},
        {"a toggle that leaves the group is on its own",
         [this] {
             // Toggle 2 has left, so it stays on when toggle 1 goes on inside the group.
             toggles[2]->setGroup(nullptr);
             toggles[2]->setIsOn(true);
             toggles[1]->setIsOn(true);
         },
         "011", {"2=1", "1=1"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        heard.clear();
        s.act();
        EXPECT_EQ(states(), s.states);
        EXPECT_EQ(heard, s.heard);
        // Silent changes are checked too: the checkmark must follow the state even when nobody is
        // notified.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(marks[i]->enabled(), toggles[i]->isOn()) << "checkmark " << i;
    }
}

TEST_F(ToggleTest, AToggleThatCannotBeUsedIgnoresClicks) {
    toggles[1]->interactable = false;
    // Toggle 0 is on from the start, so a click that got through would give 010.
    click(1);
    EXPECT_EQ(states(), "100");
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace eng
