// Fault modes of the desktop SDK: the ways a phone's SDK lets the game down (no ad fill,
// a video left early, a purchase delivered twice, an offline cloud...), switched on by
// name so that every one of them can be played and tested on the desktop.
//
//   SdkFaults faults = SdkFaults::parse("no-video,purchase-fail");
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct SdkFaults {
    bool noVideo = false;           // no fill: no video or interstitial is ever ready
    bool abandonVideo = false;      // every video closes before its end and earns nothing
    bool duplicateVideo = false;    // a finished video's message comes twice
    bool purchaseFail = false;      // the store answers every purchase with a failure
    bool purchaseRedeliver = false; // a delivered purchase is delivered again by the next checkPay
    bool cloudOffline = false;      // loads answer errors, saves get no answer
    bool analyticsThrow = false;    // analytics calls fail with NativeCallError

    // Names joined by commas ("no-video,purchase-fail"); empty is none. An unknown name
    // throws std::invalid_argument naming it and listing every mode.
    static SdkFaults parse(std::string_view list);
    // Every mode with what it does, one per line (no line break after the last), for --help.
    static std::string describeModes();
    // The names of the modes switched on, in the order of describeModes().
    std::vector<std::string> names() const;
};

} // namespace sdk
