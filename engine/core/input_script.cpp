/*
 * Reads the script text into a flat list of steps, stopping with an InputScriptError at the first
 * thing it cannot read. load() takes the file's bytes and passes them to parse(), which cuts them
 * into lines and gives each its own LineReader; the command word then decides which tokens are
 * taken next. Two things carry over from line to line: the latest absolute times, kept by
 * TimeOrder, and whether the last step was a wait. A tap or click becomes two steps, a press and a
 * release.
 */
#include "engine/core/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace eng {

namespace {

// The text is a view into the script passed to parse(), so a token must not outlive it; columns
// count bytes, not characters.
struct Token {
    std::string_view text;
    int column = 0; // 1-based
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return out;
}

// One line of a script, read token by token; every complaint carries its place.
class LineReader {
public:
    LineReader(std::string_view line, const std::string& source, int lineNumber)
        : source_(source), lineNumber_(lineNumber), endColumn_(int(line.size()) + 1) {
        size_t i = 0;
        while (i < line.size()) {
            // A '#' starts a comment even inside a word: "tap#x" yields the token "tap".
            if (line[i] == '#') break;
            if (std::isspace(static_cast<unsigned char>(line[i]))) {
                ++i;
                continue;
            }
            const size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') ++i;
            tokens_.push_back({line.substr(start, i - start), int(start) + 1});
        }
        // Points just past the last token, so a complaint about something absent ignores trailing
        // blanks and comments: for "key   # x" it is column 4.
        if (!tokens_.empty()) endColumn_ = tokens_.back().column + int(tokens_.back().text.size());
    }

    bool atEnd() const { return next_ >= tokens_.size(); }
    const Token* peek() const { return atEnd() ? nullptr : &tokens_[next_]; }
    Token take(std::string_view what) {
        if (atEnd()) fail(endColumn_, "expected " + std::string(what) + " at the end of the line");
        return tokens_[next_++];
    }
    // Seconds ("1.5") or frames ("90f"); a span must not be negative.
    std::pair<double, bool> takeTime(std::string_view what) {
        const Token token = take(what);
        std::string_view digits = token.text;
        const bool frames = !digits.empty() && (digits.back() == 'f' || digits.back() == 'F');
        if (frames) digits.remove_suffix(1);
        double value = 0.0;
        // "90f" gives {90, true} and "1.5" gives {1.5, false}; "1.5f" is refused because frames
        // must be whole, and a bare "f" because no digits are left.
        if (!parseNumber(digits, value) || value < 0.0 || (frames && value != std::floor(value))) {
            fail(token.column, "expected " + std::string(what) + " (seconds like 1.5 or frames like 90f), found '" +
                                   shownScriptText(token.text) + "'");
        }
        return {value, frames};
    }
    float takeNumber(std::string_view what) {
        const Token token = take(what);
        double value = 0.0;
        if (!parseNumber(token.text, value)) {
            fail(token.column, "expected " + std::string(what) + ", found '" + shownScriptText(token.text) + "'");
        }
        return float(value);
    }
    // Every token left, joined by single spaces (names and texts that may hold spaces).
    std::string takeRest(std::string_view what) {
        // take() throws when nothing is left, so the result is not empty. Spacing is not kept: "b
        // close" becomes "b close".
        std::string rest(take(what).text);
        while (!atEnd()) {
            rest += ' ';
            rest += tokens_[next_++].text;
        }
        return rest;
    }
    void expectEnd() {
        if (const Token* extra = peek()) fail(extra->column, "unexpected '" + shownScriptText(extra->text) + "'");
    }
    [[noreturn]] void fail(int column, const std::string& message) const {
        throw InputScriptError(source_ + ":" + std::to_string(lineNumber_) + ":" + std::to_string(column) + ": " +
                               message);
    }

private:
    // The whole text must be one finite number: "1.5x" fails because parsing stops early, and
    // "inf" or "nan" parse but fail isfinite. std::from_chars takes no leading '+', so it is
    // removed first.
    static bool parseNumber(std::string_view text, double& value) {
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return !text.empty() && error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
    }

    // Held by reference, so the string must outlive the reader; parse() makes one reader per line
    // from its own argument.
    const std::string& source_;
    int lineNumber_;
    int endColumn_;
    std::vector<Token> tokens_;
    size_t next_ = 0;
};

std::optional<Key> keyNamed(std::string_view name) {
    const std::string key = lowered(name);
    if (key == "escape") return Key::Escape;
    if (key == "backspace") return Key::Backspace;
    if (key == "f11") return Key::F11;
    if (key == "f9") return Key::F9;
    if (key == "space") return Key::Space;
    if (key == "enter") return Key::Enter;
    if (key == "p") return Key::P;
    return std::nullopt;
}

void readPoint(LineReader& reader, InputScriptStep& step) {
    const Token space = reader.take("'world' or 'screen'");
    const std::string name = lowered(space.text);
    if (name == "world") {
        step.space = PointSpace::World;
    } else if (name == "screen") {
        step.space = PointSpace::Screen;
    } else {
        reader.fail(space.column, "expected 'world' or 'screen', found '" + shownScriptText(space.text) + "'");
    }
    step.point.x = reader.takeNumber("an x coordinate");
    step.point.y = reader.takeNumber("a y coordinate");
    step.hasPoint = true;
}

// Absolute times written in one unit must not go back; across units only the run can tell.
struct TimeOrder {
    double lastSeconds = -1.0;
    double lastFrame = -1.0;
    void check(LineReader& reader, int column, const InputScriptStep& step) {
        // Each unit has its own latest time: after "at 2" and "at 60f", "at 1.5" is refused
        // against 2, while another "at 2" passes since equal times are allowed.
        double& last = step.when == InputScriptStep::When::AtFrame ? lastFrame : lastSeconds;
        if (step.amount < last) reader.fail(column, "this time comes before the time of an earlier line");
        last = step.amount;
    }
};

} // namespace

std::string shownScriptText(std::string_view text) {
    std::string shown;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A UTF-8 continuation byte belongs to the character before it.
        if ((byte & 0xC0) != 0x80 && chars++ == kShownChars) {
            // Reached at the lead byte of character 41, so text of exactly 40 characters is shown
            // whole and no UTF-8 character is cut in half.
            shown += "...";
            break;
        }
        // A control byte counts as one character towards the limit though it prints as four: a tab
        // becomes \x09.
        if (byte < 0x20 || byte == 0x7F) {
            constexpr const char* kHex = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += char(byte);
        }
    }
    return shown;
}

InputScript InputScript::parse(std::string_view text, const std::string& source) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    InputScript script;
    script.source = source;
    TimeOrder order;
    bool afterWait = false;
    int lineNumber = 0;
    size_t at = 0;
    // The <= lets the empty piece after a final newline, or an empty script, pass as a blank line;
    // at then goes beyond the size and the loop ends.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        ++lineNumber;

        LineReader reader(line, source, lineNumber);
        // Blank and comment lines still count in lineNumber but leave afterWait alone, so a
        // comment after a wait does not change the next step's timing.
        if (reader.atEnd()) continue;

        InputScriptStep step;
        step.line = lineNumber;
        // An untimed step comes the frame after the one before it; after a wait, at its end.
        step.when = InputScriptStep::When::AfterFrames;
        step.amount = afterWait ? 0.0 : 1.0;
        bool timed = false;
        Token command = reader.take("a command");
        if (lowered(command.text) == "at") {
            // Taken before the time is consumed, for the order complaint below. The 0 does not
            // reach a message: with no token left, takeTime() throws first.
            const int column = reader.peek() ? reader.peek()->column : 0;
            const auto [value, frames] = reader.takeTime("a time");
            step.when = frames ? InputScriptStep::When::AtFrame : InputScriptStep::When::AtSeconds;
            step.amount = value;
            order.check(reader, column, step);
            timed = true;
            command = reader.take("a command after the time");
        }

        const std::string name = lowered(command.text);
        bool tap = false;
        if (name == "down" || name == "move" || name == "tap" || name == "hover") {
            step.kind = name == "move"    ? InputScriptStep::Kind::Move
                        : name == "hover" ? InputScriptStep::Kind::Hover
                                          : InputScriptStep::Kind::Down;
            tap = name == "tap";
            readPoint(reader, step);
        } else if (name == "up") {
            step.kind = InputScriptStep::Kind::Up;
            if (!reader.atEnd()) readPoint(reader, step);
        } else if (name == "key") {
            step.kind = InputScriptStep::Kind::Key;
            const Token key = reader.take("a key name");
            const std::optional<Key> found = keyNamed(key.text);
            if (!found) {
                reader.fail(key.column, "unknown key '" + shownScriptText(key.text) +
                                            "' (escape, backspace, f9, f11, space, enter or p)");
            }
            step.key = *found;
        } else if (name == "click") {
            step.kind = InputScriptStep::Kind::Click;
            step.target = reader.takeRest("the name of an interface element");
            tap = true;
        } else if (name == "sdk") {
            step.kind = InputScriptStep::Kind::Native;
            step.target = std::string(reader.take("the message's method, e.g. onFinishWatchVideo").text);
            if (!reader.atEnd()) {
                step.text = reader.takeRest("the message's text");
                step.hasText = true;
            }
        } else if (name == "wait") {
            // A wait stores its own span in when and amount, which would overwrite an 'at' time.
            if (timed) reader.fail(command.column, "'wait' takes no 'at' time");
            step.kind = InputScriptStep::Kind::Wait;
            const auto [value, frames] = reader.takeTime("how long to wait");
            step.when = frames ? InputScriptStep::When::AfterFrames : InputScriptStep::When::AfterSeconds;
            step.amount = value;
        } else {
            reader.fail(command.column, "unknown command '" + shownScriptText(command.text) +
                                            "' (down, move, hover, up, tap, click, key, sdk, wait, or 'at' and a time)");
        }
        reader.expectEnd();

        script.steps.push_back(step);
        if (tap) {
            // The release copies the press, keeping its point and line: "at 2.5 tap world 0 -3"
            // gives a Down at 2.5 s and an Up one frame later at the same point. A click has no
            // point, so its Up lifts where the finger is.
            InputScriptStep up = step;
            up.kind = InputScriptStep::Kind::Up;
            up.target.clear();
            up.when = InputScriptStep::When::AfterFrames;
            up.amount = 1.0;
            script.steps.push_back(up);
        }
        // step is still the press here, not the release. After a tap afterWait is false, so an
        // untimed next line comes one frame after the release, two after the press.
        afterWait = step.kind == InputScriptStep::Kind::Wait;
    }
    return script;
}

InputScript InputScript::load(const std::filesystem::path& file) {
    // The error_code overload does not throw: for a path that does not exist it returns false, and
    // the open below reports the failure.
    std::error_code ec;
    // A folder opens as an empty stream; it must not play as an empty script.
    if (std::filesystem::is_directory(file, ec)) {
        throw InputScriptError(file.string() + ": is a folder, not an input script");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(file.string() + ": cannot open the input script (" + std::strerror(errno) + ")");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw InputScriptError(file.string() + ": cannot read the input script");
    return parse(text, file.string());
}

} // namespace eng
