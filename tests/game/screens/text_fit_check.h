// Test helper for the text-fit checks of the interface: every text drawn under some roots
// lies inside its rectangle, under no control but its own, and breaks into the same lines
// as on the reference screen; and the windows and languages those checks run on.
//
//   for (const std::string& fault : textFitFaults(backend, renderer.text(), {root})) ADD_FAILURE() << fault;
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/data/language.h"

namespace eng {
class NullBackend;
class Object;
class TextPainter;
} // namespace eng

namespace game::test {

struct FitScreen {
    Language language;
    eng::Vec2 window; // drawable pixels
};
std::ostream& operator<<(std::ostream& out, const FitScreen& s);

// The eight languages, each on a small, a large and a tall window.
std::vector<FitScreen> everyFitScreen();

// What is wrong with the active texts under `roots` as `backend` got the last frame: a
// text drawn out of its rectangle; one under an active control of those roots that is not
// its own and is drawn over it (a catcher of taps over the whole screen aside, and members
// of `stack`, objects piled on purpose like the carousel's cards, over each other); one
// whose lines break elsewhere than at the reference size. Texts off the screen are left
// alone. Each fault names the text by its path and what it says.
std::vector<std::string> textFitFaults(const eng::NullBackend& backend, eng::TextPainter& painter,
                                       const std::vector<eng::Object*>& roots,
                                       const std::vector<eng::Object*>& stack = {});

} // namespace game::test
