// The catalogue of every text the game hands the native SDK: the placement names of
// rewarded videos and interstitials, the Firebase event keys and the Adjust event
// tokens. Each Adjust token is sent together with the Firebase key of the same suffix.
//
//   VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Launch_Event, ADPlatform::FireBase_Launch_Event);
#pragma once

#include <string_view>

namespace game {

// A catalogue of compile-time constants with no state of its own, so nobody needs an instance.
// Static constexpr members are implicitly inline, which lets any number of sources include them
// without a definition elsewhere. Each view points at a string literal that lasts for the whole
// run, so it may be stored or passed on freely; VornPlatform still copies the text into a
// std::string before it crosses to Java. The left-hand names matter only to C++ code, while the
// quoted texts leave the game: renaming a constant is harmless, editing its text changes what the
// SDK receives.
struct ADPlatform {
    // ---- placements: the event type of videos and interstitials ----
    static constexpr std::string_view PAGE_HOME = "home";
    // Placement names reach the SDK only in the build that is not the Google Play one: HasVideo,
    // ShowVideo and ShowInterstitial drop their arguments when FrameworkInit::isGoogleVersion is
    // set. A mistyped placement therefore goes unnoticed on Google Play and shows only in the
    // other build.
    static constexpr std::string_view PAGE_MAIN = "main";
    static constexpr std::string_view PAGE_SWITCHIN = "switchin";
    static constexpr std::string_view PAGE_PAY = "pay";
    static constexpr std::string_view PAGE_SPLASH = "splash";
    static constexpr std::string_view PAGE_EXIT = "exit";
    static constexpr std::string_view PAGE_PAUSE = "pause";
    static constexpr std::string_view PAGE_SUCCESS = "success";
    // The one placement whose text is not simply its suffix in lower case: the constant ends in
    // FAIL, the text is "failed". Use the constant and don't rebuild the text from its name.
    static constexpr std::string_view PAGE_FAIL = "failed";    // whether the revive video is offered
    static constexpr std::string_view PAGE_GIFT = "gift";      // level information's random prop
    static constexpr std::string_view PAGE_LOADING = "loading";
    static constexpr std::string_view PAGE_SIGNIN = "signin";  // the sign-in's double reward
    static constexpr std::string_view PAGE_NOACTION = "noaction";
    // RewardedVideo::show passes one placement to both HasVideo and ShowVideo, so the video that
    // is started belongs to the placement that was just asked about.
    static constexpr std::string_view PAGE_FREE = "free";      // every other rewarded video

    // ---- Firebase event keys: each is its own name without "FireBase_" ----
    static constexpr std::string_view FireBase_LaunchGame           = "LaunchGame";
    // The closing N is literal text and nothing here replaces it with a number.
    // FirebaseTrackLevelEvent takes the level as a separate second argument, so one key can cover
    // every level instead of needing a key for each.
    static constexpr std::string_view FireBase_ChooseGamelevel_N    = "ChooseGamelevel_N";
    static constexpr std::string_view FireBase_EnterGamelevel_N     = "EnterGamelevel_N";
    static constexpr std::string_view FireBase_PassGamelevel_N      = "PassGamelevel_N";
    static constexpr std::string_view FireBase_FailsGamelevel_N     = "FailsGamelevel_N";
    // One key per star count, with the count spelled out in the word, so a caller has to choose
    // among three constants; the key cannot be put together from a number.
    static constexpr std::string_view FireBase_GetOnestarlevel_N    = "GetOnestarlevel_N";
    static constexpr std::string_view FireBase_GetTwostarlevel_N    = "GetTwostarlevel_N";
    static constexpr std::string_view FireBase_GetThreestarlevel_N  = "GetThreestarlevel_N";
    // Firebase treats event names as case-sensitive, so the capitals in "OFF" and "AD" are part of
    // the key. This key and the next differ only by the closing "AD" and are counted as two
    // separate events.
    static constexpr std::string_view FireBase_GetGoldOFFline       = "GetGoldOFFline";
    static constexpr std::string_view FireBase_GetGoldOFFlineAD     = "GetGoldOFFlineAD";
    static constexpr std::string_view FireBase_GetGoldDailyAD       = "GetGoldDailyAD";
    static constexpr std::string_view FireBase_GetGoldDoubleAD      = "GetGoldDoubleAD";
    static constexpr std::string_view FireBase_GetGoldChest         = "GetGoldChest";
    static constexpr std::string_view FireBase_GetGoldIAP           = "GetGoldIAP";
    static constexpr std::string_view FireBase_GetGoldSignIn        = "GetGoldSignIn";
    static constexpr std::string_view FireBase_GetGoldALL           = "GetGoldALL";
    // The numbered families run from 1 to 6 and have no key for 0. Code that picks one from a
    // zero-based index must add one first: index 0 belongs to CostGoldItem_1 and index 5 to
    // CostGoldItem_6.
    static constexpr std::string_view FireBase_CostGoldItem_1       = "CostGoldItem_1";
    static constexpr std::string_view FireBase_CostGoldItem_2       = "CostGoldItem_2";
    static constexpr std::string_view FireBase_CostGoldItem_3       = "CostGoldItem_3";
    static constexpr std::string_view FireBase_CostGoldItem_4       = "CostGoldItem_4";
    static constexpr std::string_view FireBase_CostGoldItem_5       = "CostGoldItem_5";
    static constexpr std::string_view FireBase_CostGoldItem_6       = "CostGoldItem_6";
    static constexpr std::string_view FireBase_CostGoldRevive       = "CostGoldRevive";
    // Easily confused with the PurchaselItem family below: these six say "IAP", the next six say
    // "Item". Both are numbered 1 to 6, so a mix-up still compiles and merely files the event
    // under the wrong key.
    static constexpr std::string_view FireBase_PurchaseIAP_1        = "PurchaseIAP_1";
    static constexpr std::string_view FireBase_PurchaseIAP_2        = "PurchaseIAP_2";
    static constexpr std::string_view FireBase_PurchaseIAP_3        = "PurchaseIAP_3";
    static constexpr std::string_view FireBase_PurchaseIAP_4        = "PurchaseIAP_4";
    static constexpr std::string_view FireBase_PurchaseIAP_5        = "PurchaseIAP_5";
    static constexpr std::string_view FireBase_PurchaseIAP_6        = "PurchaseIAP_6";
    // The "l" before "Item" is in the constant and in the text alike, and the text is what gets
    // reported. Spelling it differently would start a new event in Firebase and cut it off from
    // the counts gathered under this one.
    static constexpr std::string_view FireBase_PurchaselItem_1      = "PurchaselItem_1";
    static constexpr std::string_view FireBase_PurchaselItem_2      = "PurchaselItem_2";
    static constexpr std::string_view FireBase_PurchaselItem_3      = "PurchaselItem_3";
    static constexpr std::string_view FireBase_PurchaselItem_4      = "PurchaselItem_4";
    static constexpr std::string_view FireBase_PurchaselItem_5      = "PurchaselItem_5";
    static constexpr std::string_view FireBase_PurchaselItem_6      = "PurchaselItem_6";
    static constexpr std::string_view FireBase_UseItem_1            = "UseItem_1";
    static constexpr std::string_view FireBase_UseItem_2            = "UseItem_2";
    static constexpr std::string_view FireBase_UseItem_3            = "UseItem_3";
    static constexpr std::string_view FireBase_UseItem_4            = "UseItem_4";
    static constexpr std::string_view FireBase_UseItem_5            = "UseItem_5";
    static constexpr std::string_view FireBase_UseItem_6            = "UseItem_6";
    // Click and Finish keys come in pairs that share the middle word, here "Offline", so the two
    // counts can be set against each other. A new pair should keep that pattern, with both halves
    // added together.
    static constexpr std::string_view FireBase_ClickOfflineAD       = "ClickOfflineAD";
    static constexpr std::string_view FireBase_FinishOfflineAD      = "FinishOfflineAD";
    static constexpr std::string_view FireBase_ClickDailyAD         = "ClickDailyAD";
    static constexpr std::string_view FireBase_FinishDailyAD        = "FinishDailyAD";
    static constexpr std::string_view FireBase_ClickItemAD          = "ClickItemAD";
    static constexpr std::string_view FireBase_FinishItemAD         = "FinishItemAD";
    static constexpr std::string_view FireBase_ClickDoubleAD        = "ClickDoubleAD";
    static constexpr std::string_view FireBase_FinishDoubleAD       = "FinishDoubleAD";
    // Two more gold keys, placed apart from the GetGold group above. Anyone who needs the complete
    // list of gold sources has to look in both places.
    static constexpr std::string_view FireBase_GetGoldTurntable     = "GetGoldTurntable";
    static constexpr std::string_view FireBase_GetGoldWindouble     = "GetGoldWindouble";
    // The Click and Finish pairs go on here, in the same pattern as the four pairs above.
    static constexpr std::string_view FireBase_ClickTurntableAD     = "ClickTurntableAD";
    static constexpr std::string_view FireBase_FinishTurntableAD    = "FinishTurntableAD";
    static constexpr std::string_view FireBase_ClickFloatPackAD     = "ClickFloatPackAD";
    static constexpr std::string_view FireBase_FinishFloatPackAD    = "FinishFloatPackAD";
    // From here to the end of the Firebase keys, each key has an Adjust token with the same suffix
    // in the list below, and both lists run in the same order. The keys above this point have no
    // token, so they cannot go through AdjustTrackEvent, which needs both texts.
    static constexpr std::string_view FireBase_IAP_Event            = "IAP_Event";
    // An _Event key and its _User key are separate events with separate tokens. Sending one does
    // not send the other.
    static constexpr std::string_view FireBase_IAP_User             = "IAP_User";
    static constexpr std::string_view FireBase_Removead_Event       = "Removead_Event";
    static constexpr std::string_view FireBase_Removead_User        = "Removead_User";
    // The digits are only part of the name. An amount of money is never read from them:
    // AdjustTrackPurchaseEvent takes the value as its own float argument, ahead of the two keys.
    static constexpr std::string_view FireBase_Iap30_Event          = "Iap30_Event";
    static constexpr std::string_view FireBase_Iap30_User           = "Iap30_User";
    static constexpr std::string_view FireBase_Iap299_Event         = "Iap299_Event";
    static constexpr std::string_view FireBase_Iap299_User          = "Iap299_User";
    static constexpr std::string_view FireBase_Iap1699_Event        = "Iap1699_Event";
    static constexpr std::string_view FireBase_Iap1699_User         = "Iap1699_User";
    static constexpr std::string_view FireBase_Login3days_Event     = "Login3days_Event";
    static constexpr std::string_view FireBase_Login3days_User      = "Login3days_User";
    static constexpr std::string_view FireBase_Launch_Event         = "Launch_Event";
    static constexpr std::string_view FireBase_Launch_User          = "Launch_User";
    static constexpr std::string_view FireBase_RewardAds_Event      = "RewardAds_Event";
    static constexpr std::string_view FireBase_RewardAds_User       = "RewardAds_User";
    static constexpr std::string_view FireBase_UIAds_Event          = "UIAds_Event";
    static constexpr std::string_view FireBase_UIAds_User           = "UIAds_User";
    static constexpr std::string_view FireBase_Openchest_Event      = "Openchest_Event";
    static constexpr std::string_view FireBase_Openchest_User       = "Openchest_User";
    // The level number is fixed inside the key, unlike the _N keys above, which leave the level to
    // a separate argument. A milestone at another level would need its own key and its own token.
    static constexpr std::string_view FireBase_Level41_Event        = "Level41_Event";
    static constexpr std::string_view FireBase_Level41_User         = "Level41_User";
    static constexpr std::string_view FireBase_Level9_Event         = "Level9_Event";
    static constexpr std::string_view FireBase_Level9_User          = "Level9_User";
    static constexpr std::string_view FireBase_Level3_Event         = "Level3_Event";
    static constexpr std::string_view FireBase_Level3_User          = "Level3_User";
    static constexpr std::string_view FireBase_OfflineAds_Event     = "OfflineAds_Event";
    static constexpr std::string_view FireBase_OfflineAds_User      = "OfflineAds_User";
    // This key and InsAds_Event below have no _User partner, in this list or in the Adjust one. It
    // is also a different event from RewardAds_Event above, so the two must not be swapped.
    static constexpr std::string_view FireBase_TotalRewardAds_Event = "TotalRewardAds_Event";
    // Sent by VornPlatform::ShowInterstitial itself, just before it asks for the ad. A caller that
    // sent it as well would count the same interstitial twice.
    static constexpr std::string_view FireBase_InsAds_Event         = "InsAds_Event";

    // ---- Adjust event tokens ----
    // Configuration of the studio's Adjust account: the token it assigned to each event.
    static constexpr std::string_view Adjust_IAP_Event            = "hz57rb";
    // The tokens say nothing about their event, so the suffix is the only link to the Firebase
    // key. A token pasted on the wrong line still compiles and still sends, and only the figures
    // in Adjust would show it; compare both sides whenever a pair is added.
    static constexpr std::string_view Adjust_IAP_User             = "u7ka9a";
    static constexpr std::string_view Adjust_Removead_Event       = "nfott6";
    static constexpr std::string_view Adjust_Removead_User        = "n9oi1u";
    static constexpr std::string_view Adjust_Iap30_Event          = "ii37ci";
    static constexpr std::string_view Adjust_Iap30_User           = "u8cpku";
    static constexpr std::string_view Adjust_Iap299_Event         = "yenhmf";
    static constexpr std::string_view Adjust_Iap299_User          = "1cl7v4";
    static constexpr std::string_view Adjust_Iap1699_Event        = "1flro5";
    static constexpr std::string_view Adjust_Iap1699_User         = "n0xja0";
    static constexpr std::string_view Adjust_Login3days_Event     = "7qeu45";
    static constexpr std::string_view Adjust_Login3days_User      = "vuqrui";
    static constexpr std::string_view Adjust_Launch_Event         = "bs7e8x";
    static constexpr std::string_view Adjust_Launch_User          = "mmsuhe";
    static constexpr std::string_view Adjust_RewardAds_Event      = "l948am";
    static constexpr std::string_view Adjust_RewardAds_User       = "e4qezi";
    static constexpr std::string_view Adjust_UIAds_Event          = "wcq4w7";
    static constexpr std::string_view Adjust_UIAds_User           = "18qzuy";
    static constexpr std::string_view Adjust_Openchest_Event      = "nh3s47";
    // Made of digits only, yet still text: tokens travel to Java as strings and must keep their
    // quotes.
    static constexpr std::string_view Adjust_Openchest_User       = "669137";
    static constexpr std::string_view Adjust_Level41_Event        = "4ukjfy";
    static constexpr std::string_view Adjust_Level41_User         = "n0fgvj";
    static constexpr std::string_view Adjust_Level9_Event         = "ot0nh4";
    static constexpr std::string_view Adjust_Level9_User          = "4dnzl0";
    static constexpr std::string_view Adjust_Level3_Event         = "wfmg5p";
    static constexpr std::string_view Adjust_Level3_User          = "b0sbew";
    static constexpr std::string_view Adjust_OfflineAds_Event     = "mn93wx";
    static constexpr std::string_view Adjust_OfflineAds_User      = "gsnviz";
    // Goes with FireBase_TotalRewardAds_Event. It is sent by the button that started a rewarded
    // video, once RewardedVideo::show has returned true.
    static constexpr std::string_view Adjust_TotalRewardAds_Event = "ri63y6";
    static constexpr std::string_view Adjust_InsAds_Event         = "juj2lw";

    // Interstitials are shown by the level's own moments, paced by the player's daily
    // rules; the automatic one is kept as a name and shows nothing.
    static void AutoShowInterstitial(std::string_view eventType);
};

} // namespace game
