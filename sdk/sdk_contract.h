// What the phone SDK's class offers and sends, as data: every static method with the
// argument types it takes (a Java signature is looked up from them, so any other shape
// fails on the phone too), and every message it answers with and where that goes.
#pragma once

#include <optional>
#include <string_view>

#include "engine/device/native_bridge.h"

namespace sdk {

enum class SdkMethod {
    HasVideo,
    ShowVideo,
    ShowInterstitial,
    AdjustTrackEvent,
    AdjustTrackPurchaseEvent,
    FirebaseTrackEvent,
    FirebaseTrackLevelEvent,
    FirebaseTrackResEvent,
    PurchaseItem,
    CheckPay,
    ContactUs,
    ShowRate,
    CloudSave,
    CloudLoad,
};

// The method a call names. eng::NativeCallError naming the call when the class is not
// `sdkClass`, the method is unknown, the argument types are none of the method's shapes,
// or the call's form (`wantsBool`) is not the method's.
SdkMethod resolveCall(std::string_view sdkClass, std::string_view className, std::string_view method,
                      const eng::NativeArgs& args, bool wantsBool);

bool isAnalytics(SdkMethod method);

// Which receiver a message of the SDK goes to; nullopt for a message the SDK never sends.
enum class Receiver { Vorn, Cloud };
std::optional<Receiver> receiverOf(std::string_view message);
// Every message the SDK sends, for error texts: "onFinishWatchVideo, ...".
std::string_view messageList();

} // namespace sdk
