/*
 * Maps switch names to FrameworkInit's static variables through one table, which both setting and
 * listing walk. An assignment is split at its equals sign, matched by name and parsed by the type
 * of the variable it points to. Start-up reads those variables, so a switch has to be applied
 * before then to affect it.
 */
#include "game/shell/build_switches.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <variant>

#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"

namespace game {

namespace {

// Holds the address of the variable and not a copy, so a write takes effect directly and a listing
// shows the present value.
struct Switch {
    std::string_view name;
    std::variant<bool*, int*, std::string*> value;
};

// The size must match the rows: a spare element would have an empty name and a null bool pointer,
// which describe() would dereference.
const std::array<Switch, 10> kSwitches = {{
    {"startScene", &FrameworkInit::startScene},
    {"isGoogleVersion", &FrameworkInit::isGoogleVersion},
    {"isDebug", &FrameworkInit::isDebug},
    {"isUseSdk", &FrameworkInit::isUseSdk},
    {"isPaySuccess", &FrameworkInit::isPaySuccess},
    {"isShowGuide", &FrameworkInit::isShowGuide},
    {"isOpenAllLevel", &FrameworkInit::isOpenAllLevel},
    {"isShowRate", &FrameworkInit::isShowRate},
    {"isVideoShowMode", &FrameworkInit::isVideoShowMode},
    {"timeScale", &FrameworkInit::timeScale},
}};

[[noreturn]] void badValue(std::string_view name, std::string_view value, std::string_view wanted) {
    throw std::invalid_argument("--switch " + std::string(name) + ": \"" + std::string(value) + "\" is not " +
                                std::string(wanted));
}

// A refused value throws before anything is written, so the switch keeps what it had. The
// whole-number branch applies timeScale's range to whatever int switch the table holds.
void set(const Switch& s, std::string_view value) {
    if (bool* const* flag = std::get_if<bool*>(&s.value)) {
        if (value == "true" || value == "1") **flag = true;
        else if (value == "false" || value == "0") **flag = false;
        else badValue(s.name, value, "true, false, 1 or 0");
    } else if (int* const* number = std::get_if<int*>(&s.value)) {
        int parsed = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        // Parsing stops at the first character that is not a digit, so the end is checked too:
        // "3x" reads 3 but is refused, as are "0", "21" and an empty value.
        if (error != std::errc() || end != value.data() + value.size() || parsed < 1 ||
            parsed > BuildSwitches::kMaxTimeScale) {
            badValue(s.name, value, "a whole number from 1 to " + std::to_string(BuildSwitches::kMaxTimeScale));
        }
        **number = parsed;
    } else {
        if (!sceneNameOf(value)) badValue(s.name, value, "a scene name such as Level");
        *std::get<std::string*>(s.value) = std::string(value);
    }
}

} // namespace

void BuildSwitches::apply(std::string_view assignment) {
    // The first equals sign splits, so "timeScale=2=3" has the value "2=3" and is refused, while
    // "=1" has an empty name and ends as an unknown switch.
    const size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        throw std::invalid_argument("--switch \"" + std::string(assignment) + "\" needs the form NAME=VALUE");
    }
    const std::string_view name = assignment.substr(0, equals);
    for (const Switch& s : kSwitches) {
        // The match is exact, including case: "isdebug" is not found.
        if (s.name == name) {
            set(s, assignment.substr(equals + 1));
            return;
        }
    }
    std::string known;
    for (const Switch& s : kSwitches) known += (known.empty() ? "" : ", ") + std::string(s.name);
    throw std::invalid_argument("--switch: there is no switch called \"" + std::string(name) + "\" (the switches: " +
                                known + ")");
}

std::string BuildSwitches::describe() {
    std::string lines;
    for (const Switch& s : kSwitches) {
        lines += "  " + std::string(s.name) + "=";
        if (bool* const* flag = std::get_if<bool*>(&s.value)) lines += **flag ? "true" : "false";
        else if (int* const* number = std::get_if<int*>(&s.value)) lines += std::to_string(**number);
        else lines += *std::get<std::string*>(s.value);
        lines += "\n";
    }
    return lines;
}

} // namespace game
