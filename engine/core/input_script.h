// Scripted touches and keys for runs without a player: a small text format read into
// timed steps (InputScriptPlayer hands them to eng::Input as they fall due).
//
//   at 2.5 tap world 0 -3     # touch down at a world point 2.5 s in, up the next frame
//   key escape                # the frame after
//   hover world 2 1           # a mouse moving there with no button held
//   click b_close             # a tap at the centre of the interface element of that name
//   sdk onFinishWatchVideo    # an answer of the native SDK, as if it came from the phone
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace eng {

// A script that cannot be read: the message names the file, line and column.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PointSpace : uint8_t { Screen, World };

struct InputScriptStep {
    enum class Kind : uint8_t { Down, Move, Hover, Up, Key, Wait, Click, Native };
    // When it is due: at an absolute time or frame of the run, or a span after the step
    // before it was applied.
    enum class When : uint8_t { AtSeconds, AtFrame, AfterSeconds, AfterFrames };

    Kind kind = Kind::Wait;
    When when = When::AfterFrames;
    double amount = 0.0;   // seconds or frames, as `when` says
    Vec2 point;            // Down, Move, Hover; Up when `hasPoint`
    PointSpace space = PointSpace::Screen;
    bool hasPoint = false; // an Up without a point lifts where the finger is
    Key key = Key::Escape;
    std::string target;    // Click: the element's name; Native: the message's method
    std::string text;      // Native: its text, when `hasText`
    bool hasText = false;
    int line = 0;          // where it was written
};

struct InputScript {
    std::vector<InputScriptStep> steps;
    std::string source; // the file (or name) it was read from, for errors while it plays

    // `source` names the text in error messages (usually its file).
    // A UTF-8 byte-order mark at the start is skipped.
    static InputScript parse(std::string_view text, const std::string& source);
    // InputScriptError when the file cannot be opened or read, or is a folder.
    static InputScript load(const std::filesystem::path& file);
};

// A piece of a script as error messages show it: at most kShownChars characters (then
// "..."), control bytes as \xNN, so a binary or huge file cannot flood the terminal.
inline constexpr size_t kShownChars = 40;
std::string shownScriptText(std::string_view text);

} // namespace eng
