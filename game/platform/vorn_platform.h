// The game's one bridge to the phone's native services: ads, analytics, store purchases,
// rating, contact and the cloud save. Every operation is one static call on the SDK's Java
// class; the component takes the SDK's answers (videos, gifts, purchases, offers).
//
//   if (VornPlatform::HasVideo(ADPlatform::PAGE_FREE)) VornPlatform::ShowVideo(ADPlatform::PAGE_FREE, true);
//   VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_LaunchGame);
//
// Off the phone, or with the SDK switched off, every operation does nothing and the
// queries answer false. Analytics and cloud calls that fail are logged ("e ...") and
// forgotten; the other operations pass a failure on to their caller.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/device/native_bridge.h"
#include "game/platform/platform_names.h"

namespace game {

class VornPlatform : public eng::Component, public eng::NativeMessageReceiver {
public:
    static inline const std::string JAVA_CLASS{kVornJavaClass};

    // ---- notices ----
    static inline eng::Notice<int, std::string> PurchaseItemComplete; // (result, product id); 0 is success
    static inline eng::Notice<> FinishWatchVideo; // a rewarded video was watched to the end
    static inline eng::Notice<> FinishWatchGift;
    static inline eng::Notice<int> FinishOffer;   // coins earned on the offer wall

    // An offer worth more than this is not believed: no offer pays that much, and the
    // gold total must stay far from overflowing.
    static constexpr int kMaxOfferCoins = 1'000'000;

    // Tests: every notice emptied.
    static void resetStatics();

    // The start-up keeper exists and the SDK is switched on. On the desktop the stand-in
    // SDK is the platform, so there is no editor to leave out.
    static bool isPhonePlatform();

    // ---- ads ----
    static bool HasVideo(std::string_view eventType);
    static void ShowVideo(std::string_view eventType, bool isAwardeAd);
    // Forgets every reward waiting for a video; called before each ShowVideo.
    static void cleanFinishWatchVideo();
    // Not for players who bought the no-ads pass.
    static void ShowInterstitial(std::string_view eventType, bool isAwardeAd);

    // ---- analytics ----
    static void AdjustTrackEvent(std::string_view eventKey, std::string_view firebaseKey);
    static void AdjustTrackPurchaseEvent(float value, std::string_view eventKey, std::string_view firebaseKey);
    static void FirebaseTrackEvent(std::string_view eventKey);
    static void FirebaseTrackLevelEvent(std::string_view eventKey, std::string_view levelID);
    static void FirebaseTrackResEvent(std::string_view eventKey, std::string_view valus);

    // ---- store, rating, contact ----
    static void PurchaseItem(std::string_view sku);
    static void CheckPay();  // the other store build only
    static void ContactUs();
    static void ShowRate();  // the Google Play build only

    // ---- cloud save ----
    static void cloudSave(std::string_view value);
    static void cloudLoad();

    // ---- the SDK's answers ----
    bool receiveNativeMessage(std::string_view method, const std::optional<std::string>& text) override;
    void onFinishWatchVideo(const std::optional<std::string>& info);
    void onFinishWatchGift(const std::optional<std::string>& info);
    // "result,productId[,...]"; a text that does not read so is logged and ignored.
    void onPurchaseItemComplete(const std::optional<std::string>& info);
    // A whole number of coins from 0 to kMaxOfferCoins; anything else is logged and ignored.
    void onFinishOffer(const std::optional<std::string>& info);
};

} // namespace game
