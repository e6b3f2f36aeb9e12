/*
 * Turns each operation into a static call on the Java class and turns the SDK's answers into
 * notices. Outgoing calls first pass the isPhonePlatform check, then go through call(), with
 * analytics and cloud calls also wrapped in quietly(). Incoming messages arrive at
 * receiveNativeMessage, which picks the handler by name; purchase and offer texts are parsed and
 * checked before their notice is raised. The notices are static and shared by the whole game, so
 * subscribers need no pointer to the component.
 */
#include "game/platform/vorn_platform.h"

#include <charconv>
#include <exception>
#include <utility>

#include "engine/core/engine.h"
#include "game/data/game_bean.h"
#include "game/platform/ad_platform.h"
#include "game/shell/framework_init.h"

namespace game {

namespace {

eng::Engine& engineNow() { return eng::Engine::current(); }

void call(const char* method, const eng::NativeArgs& args = {}) {
    eng::NativeBridge::of(engineNow()).callStatic(VornPlatform::JAVA_CLASS, method, args);
}

// The Google Play build's SDK takes no arguments where the other build takes them.
eng::NativeArgs otherBuildOnly(eng::NativeArgs args) {
    // An empty list calls the Java method with no arguments at all, which for JNI is a different
    // signature from one with empty strings.
    return FrameworkInit::isGoogleVersion ? eng::NativeArgs{} : args;
}

// Copies the view into an owned string, so the argument does not depend on the caller's buffer.
eng::NativeArg text(std::string_view value) { return std::string(value); }

// Analytics and the cloud must never break play: a failure is printed and forgotten.
template <class F>
void quietly(F&& f) {
    // The callers build their arguments inside the lambda, so a failure while copying texts or
    // finding the bridge is caught here too, not just one in the Java call.
    try {
        f();
    } catch (const std::exception& e) {
        engineNow().log().info(std::string("e ") + e.what());
    } catch (...) {
        engineNow().log().info("e unknown failure of the native SDK");
    }
}

// The whole of `digits` as an int, or nothing.
std::optional<int> wholeInt(std::string_view digits) {
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // from_chars takes a minus sign but no spaces and no plus. "12" gives 12; "12a" stops at the
    // "a" before the end and is refused; "99999999999" does not fit an int and sets the error.
    if (digits.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

void ignored(std::string_view method, const std::optional<std::string>& info) {
    engineNow().log().warning("native message " + std::string(method) + " ignored, its text does not read: \"" +
                              info.value_or("") + "\"");
}

} // namespace

void VornPlatform::resetStatics() {
    PurchaseItemComplete.clear();
    FinishWatchVideo.clear();
    FinishWatchGift.clear();
    FinishOffer.clear();
}

// Checks the keeper as well as the switch, so a call made before start-up has created
// FrameworkInit does nothing.
bool VornPlatform::isPhonePlatform() { return FrameworkInit::instance != nullptr && FrameworkInit::isUseSdk; }

// ---- ads ----

bool VornPlatform::HasVideo(std::string_view eventType) {
    if (!isPhonePlatform()) return false;
    return eng::NativeBridge::of(engineNow()).callStaticBool(JAVA_CLASS, "HasVideo", otherBuildOnly({text(eventType)}));
}

void VornPlatform::ShowVideo(std::string_view eventType, bool isAwardeAd) {
    if (!isPhonePlatform()) return;
    call("ShowVideo", otherBuildOnly({text(eventType), isAwardeAd}));
}

void VornPlatform::cleanFinishWatchVideo() { FinishWatchVideo.clear(); }

void VornPlatform::ShowInterstitial(std::string_view eventType, bool isAwardeAd) {
    if (!isPhonePlatform() || GameBean::isAdState == 1) return;
    // Tracked after the no-ads check and before the ad call: a player with the pass is not
    // counted, while a request whose call then throws already is.
    AdjustTrackEvent(ADPlatform::Adjust_InsAds_Event, ADPlatform::FireBase_InsAds_Event);
    call("ShowInterstitial", otherBuildOnly({text(eventType), isAwardeAd}));
}

// ---- analytics ----

void VornPlatform::AdjustTrackEvent(std::string_view eventKey, std::string_view firebaseKey) {
    if (!isPhonePlatform()) return;
    quietly([&] { call("AdjustTrackEvent", {text(eventKey), text(firebaseKey)}); });
}

void VornPlatform::AdjustTrackPurchaseEvent(float value, std::string_view eventKey, std::string_view firebaseKey) {
    if (!isPhonePlatform()) return;
    quietly([&] { call("AdjustTrackPurchaseEvent", {value, text(eventKey), text(firebaseKey)}); });
}

void VornPlatform::FirebaseTrackEvent(std::string_view eventKey) {
    if (!isPhonePlatform()) return;
    quietly([&] { call("FirebaseTrackEvent", {text(eventKey)}); });
}

void VornPlatform::FirebaseTrackLevelEvent(std::string_view eventKey, std::string_view levelID) {
    if (!isPhonePlatform()) return;
    quietly([&] { call("FirebaseTrackLevelEvent", {text(eventKey), text(levelID)}); });
}

void VornPlatform::FirebaseTrackResEvent(std::string_view eventKey, std::string_view valus) {
    if (!isPhonePlatform()) return;
    quietly([&] { call("FirebaseTrackResEvent", {text(eventKey), text(valus)}); });
}

// ---- store, rating, contact ----

void VornPlatform::PurchaseItem(std::string_view sku) {
    if (!isPhonePlatform()) return;
    call("PurchaseItem", {text(sku)});
}

void VornPlatform::CheckPay() {
    // CheckPay and ShowRate below test the same flag in opposite ways, so in any one build at most
    // one of them reaches the SDK.
    if (!isPhonePlatform() || FrameworkInit::isGoogleVersion) return;
    call("checkPay");
}

void VornPlatform::ContactUs() {
    if (!isPhonePlatform()) return;
    call("ContactUs");
}

void VornPlatform::ShowRate() {
    if (!isPhonePlatform() || !FrameworkInit::isGoogleVersion) return;
    call("ShowRate");
}

// ---- cloud save ----

void VornPlatform::cloudSave(std::string_view value) {
    if (!isPhonePlatform()) return;
    quietly([&] { call("cloudSave", {text(value)}); });
}

void VornPlatform::cloudLoad() {
    if (!isPhonePlatform()) return;
    quietly([&] { call("cloudLoad"); });
}

// ---- the SDK's answers ----

bool VornPlatform::receiveNativeMessage(std::string_view method, const std::optional<std::string>& text) {
    // The names must match the SDK's spelling exactly, including the small "on". An unknown name
    // returns false and raises nothing.
    if (method == "onFinishWatchVideo") onFinishWatchVideo(text);
    else if (method == "onFinishWatchGift") onFinishWatchGift(text);
    else if (method == "onPurchaseItemComplete") onPurchaseItemComplete(text);
    else if (method == "onFinishOffer") onFinishOffer(text);
    else return false;
    return true;
}

void VornPlatform::onFinishWatchVideo(const std::optional<std::string>& /*info*/) {
    // Taken out before they run: a video pays once, and a reward that sets up the next
    // video keeps that subscription.
    eng::Notice<> watched = std::exchange(FinishWatchVideo, eng::Notice<>{});
    watched.raise();
}

// Raised in place, without the exchange used for videos, so this handler leaves the subscribers as
// they are.
void VornPlatform::onFinishWatchGift(const std::optional<std::string>& /*info*/) { FinishWatchGift.raise(); }

void VornPlatform::onPurchaseItemComplete(const std::optional<std::string>& info) {
    const std::string_view all = info ? std::string_view(*info) : std::string_view{};
    const size_t comma = all.find(',');
    // Traced with "0,gold_1,x": the first comma is at 1, so the result is 0, the rest is
    // "gold_1,x" and the product id is "gold_1". With "0,gold_1" the second find gives npos and
    // substr takes the whole rest. A text without a comma has no result and is ignored.
    const std::optional<int> result = comma == std::string_view::npos ? std::nullopt : wholeInt(all.substr(0, comma));
    const std::string_view rest = comma == std::string_view::npos ? std::string_view{} : all.substr(comma + 1);
    const std::string_view productId = rest.substr(0, rest.find(','));
    if (!result || productId.empty()) {
        ignored("onPurchaseItemComplete", info);
        return;
    }
    PurchaseItemComplete.raise(*result, std::string(productId));
}

void VornPlatform::onFinishOffer(const std::optional<std::string>& info) {
    const std::optional<int> coins = info ? wholeInt(*info) : std::nullopt;
    // wholeInt lets negative numbers through, so the lower bound is tested here. 0 and
    // kMaxOfferCoins themselves are accepted.
    if (!coins || *coins < 0 || *coins > kMaxOfferCoins) {
        ignored("onFinishOffer", info);
        return;
    }
    FinishOffer.raise(*coins);
}

} // namespace game
