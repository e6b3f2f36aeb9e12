/*
 * Translates between fault names and the flags of SdkFaults, with one table as the source for
 * parsing, listing and help text. Each row ties a name to a pointer to the flag it controls, so
 * the functions loop over the rows and contain no mode names of their own. A new mode takes a flag
 * in the struct and a row here.
 */
#include "sdk/sdk_faults.h"

#include <stdexcept>

namespace sdk {

namespace {

struct Mode {
    std::string_view name;
    // Says which flag, not whose: it is applied to an object with .* in parse and ->* in names.
    bool SdkFaults::*flag;
    std::string_view what;
};

constexpr Mode kModes[] = {
    {"no-video", &SdkFaults::noVideo, "no ad fill: HasVideo is false, videos and interstitials show nothing"},
    {"abandon-video", &SdkFaults::abandonVideo, "every video closes early and earns nothing"},
    {"duplicate-video", &SdkFaults::duplicateVideo, "a finished video sends onFinishWatchVideo twice"},
    {"purchase-fail", &SdkFaults::purchaseFail, "the store answers every purchase with a failure"},
    {"purchase-redeliver", &SdkFaults::purchaseRedeliver, "a delivered purchase is delivered again by the next checkPay"},
    {"cloud-offline", &SdkFaults::cloudOffline, "cloud loads answer OnSnapshotLoadedErr, saves get no answer"},
    {"analytics-throw", &SdkFaults::analyticsThrow, "analytics calls fail with an error"},
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string modeNames() {
    std::string names;
    for (const Mode& mode : kModes) {
        if (!names.empty()) names += ", ";
        names += mode.name;
    }
    return names;
}

} // namespace

// For "no-video, purchase-fail" the first round takes "no-video" and leaves " purchase-fail",
// whose leading space is then trimmed. Naming a mode twice just sets its flag again.
SdkFaults SdkFaults::parse(std::string_view list) {
    SdkFaults faults;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view name = trimmed(list.substr(0, comma));
        // Without a comma the rest has to be emptied explicitly: npos + 1 wraps to 0, so substr
        // would return the same list and the loop would not end.
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        // Skips empty items, so a doubled or trailing comma does no harm.
        if (name.empty()) continue;
        bool known = false;
        for (const Mode& mode : kModes) {
            if (mode.name == name) {
                faults.*mode.flag = true;
                known = true;
            }
        }
        if (!known) {
            throw std::invalid_argument("unknown SDK mode '" + std::string(name) + "'; the modes are: " + modeNames());
        }
    }
    return faults;
}

std::string SdkFaults::describeModes() {
    std::string text;
    for (const Mode& mode : kModes) {
        if (!text.empty()) text += '\n';
        text += "  ";
        text += mode.name;
        // Pads names to a column of 20: "no-video" gets 12 spaces, "purchase-redeliver" gets 2. A
        // name longer than 20 would make the unsigned difference wrap to a huge length.
        text += std::string(20 - mode.name.size(), ' ');
        text += mode.what;
    }
    return text;
}

std::vector<std::string> SdkFaults::names() const {
    std::vector<std::string> on;
    for (const Mode& mode : kModes) {
        if (this->*mode.flag) on.emplace_back(mode.name);
    }
    return on;
}

} // namespace sdk
