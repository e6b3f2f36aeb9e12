// The catalogue: each Firebase key is its own name, each Adjust token has the shape the
// Adjust service gives and a Firebase partner of the same suffix.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/ad_platform.h"

namespace game {
namespace {

// Checks the analytics names and tokens against the identifiers they are declared under. Two
// macros fill the tables, taking both the constant and its expected text from one written suffix,
// so the two cannot drift apart in the tables. The tests then walk each table, compare value with
// name, and gather the values in a set whose size exposes duplicates. A newly declared constant is
// covered only once it is listed here, and the expected count has to rise with it.
struct Named {
    std::string_view value;
    std::string_view name;
};

// The ## operator builds the constant's identifier and # turns the same suffix into text:
// MJ_KEY(Launch_Event) pairs the value of FireBase_Launch_Event with "Launch_Event". A misspelled
// suffix names no constant and stops the build.
#define MJ_KEY(name) Named{ADPlatform::FireBase_##name, #name}
const std::vector<Named> kFirebaseKeys = {
    MJ_KEY(LaunchGame), MJ_KEY(ChooseGamelevel_N), MJ_KEY(EnterGamelevel_N), MJ_KEY(PassGamelevel_N),
    MJ_KEY(FailsGamelevel_N), MJ_KEY(GetOnestarlevel_N), MJ_KEY(GetTwostarlevel_N), MJ_KEY(GetThreestarlevel_N),
    MJ_KEY(GetGoldOFFline), MJ_KEY(GetGoldOFFlineAD), MJ_KEY(GetGoldDailyAD), MJ_KEY(GetGoldDoubleAD),
    MJ_KEY(GetGoldChest), MJ_KEY(GetGoldIAP), MJ_KEY(GetGoldSignIn), MJ_KEY(GetGoldALL),
    MJ_KEY(CostGoldItem_1), MJ_KEY(CostGoldItem_2), MJ_KEY(CostGoldItem_3), MJ_KEY(CostGoldItem_4),
    MJ_KEY(CostGoldItem_5), MJ_KEY(CostGoldItem_6), MJ_KEY(CostGoldRevive),
    MJ_KEY(PurchaseIAP_1), MJ_KEY(PurchaseIAP_2), MJ_KEY(PurchaseIAP_3), MJ_KEY(PurchaseIAP_4),
    MJ_KEY(PurchaseIAP_5), MJ_KEY(PurchaseIAP_6),
    MJ_KEY(PurchaselItem_1), MJ_KEY(PurchaselItem_2), MJ_KEY(PurchaselItem_3), MJ_KEY(PurchaselItem_4),
    MJ_KEY(PurchaselItem_5), MJ_KEY(PurchaselItem_6),
    MJ_KEY(UseItem_1), MJ_KEY(UseItem_2), MJ_KEY(UseItem_3), MJ_KEY(UseItem_4), MJ_KEY(UseItem_5), MJ_KEY(UseItem_6),
    MJ_KEY(ClickOfflineAD), MJ_KEY(FinishOfflineAD), MJ_KEY(ClickDailyAD), MJ_KEY(FinishDailyAD),
    MJ_KEY(ClickItemAD), MJ_KEY(FinishItemAD), MJ_KEY(ClickDoubleAD), MJ_KEY(FinishDoubleAD),
    MJ_KEY(GetGoldTurntable), MJ_KEY(GetGoldWindouble), MJ_KEY(ClickTurntableAD), MJ_KEY(FinishTurntableAD),
    MJ_KEY(ClickFloatPackAD), MJ_KEY(FinishFloatPackAD),
    MJ_KEY(IAP_Event), MJ_KEY(IAP_User), MJ_KEY(Removead_Event), MJ_KEY(Removead_User),
    MJ_KEY(Iap30_Event), MJ_KEY(Iap30_User), MJ_KEY(Iap299_Event), MJ_KEY(Iap299_User),
    MJ_KEY(Iap1699_Event), MJ_KEY(Iap1699_User), MJ_KEY(Login3days_Event), MJ_KEY(Login3days_User),
    MJ_KEY(Launch_Event), MJ_KEY(Launch_User), MJ_KEY(RewardAds_Event), MJ_KEY(RewardAds_User),
    MJ_KEY(UIAds_Event), MJ_KEY(UIAds_User), MJ_KEY(Openchest_Event), MJ_KEY(Openchest_User),
    MJ_KEY(Level41_Event), MJ_KEY(Level41_User), MJ_KEY(Level9_Event), MJ_KEY(Level9_User),
    MJ_KEY(Level3_Event), MJ_KEY(Level3_User), MJ_KEY(OfflineAds_Event), MJ_KEY(OfflineAds_User),
    MJ_KEY(TotalRewardAds_Event), MJ_KEY(InsAds_Event),
};
#undef MJ_KEY

// One Adjust event seen from both services: its token, the Firebase key of the same suffix, and
// the suffix itself as the expected key and as the label in failure messages.
struct Pair {
    std::string_view token;
    std::string_view firebaseKey;
    std::string_view suffix;
};

// Naming a Firebase partner that does not exist would not compile.
#define MJ_PAIR(suffix) Pair{ADPlatform::Adjust_##suffix, ADPlatform::FireBase_##suffix, #suffix}
// Most events come as an _Event and _User pair; TotalRewardAds and InsAds have only the _Event
// half, here and in the Firebase table.
const std::vector<Pair> kAdjustPairs = {
    MJ_PAIR(IAP_Event), MJ_PAIR(IAP_User), MJ_PAIR(Removead_Event), MJ_PAIR(Removead_User),
    MJ_PAIR(Iap30_Event), MJ_PAIR(Iap30_User), MJ_PAIR(Iap299_Event), MJ_PAIR(Iap299_User),
    MJ_PAIR(Iap1699_Event), MJ_PAIR(Iap1699_User), MJ_PAIR(Login3days_Event), MJ_PAIR(Login3days_User),
    MJ_PAIR(Launch_Event), MJ_PAIR(Launch_User), MJ_PAIR(RewardAds_Event), MJ_PAIR(RewardAds_User),
    MJ_PAIR(UIAds_Event), MJ_PAIR(UIAds_User), MJ_PAIR(Openchest_Event), MJ_PAIR(Openchest_User),
    MJ_PAIR(Level41_Event), MJ_PAIR(Level41_User), MJ_PAIR(Level9_Event), MJ_PAIR(Level9_User),
    MJ_PAIR(Level3_Event), MJ_PAIR(Level3_User), MJ_PAIR(OfflineAds_Event), MJ_PAIR(OfflineAds_User),
    MJ_PAIR(TotalRewardAds_Event), MJ_PAIR(InsAds_Event),
};
#undef MJ_PAIR

TEST(ADPlatformTest, EveryFirebaseKeyIsItsNameWithoutThePrefix) {
    std::set<std::string_view> distinct;
    for (const Named& key : kFirebaseKeys) {
        // Names are compared exactly, including case and unusual spellings such as
        // PurchaselItem_1, so changing a key's text without its identifier fails.
        EXPECT_EQ(key.value, key.name);
        distinct.insert(key.value);
    }
    // The set drops repeated values, so two keys with the same text give fewer than 85. Removing
    // an entry from the table lowers the count too.
    EXPECT_EQ(distinct.size(), 85u);
}

TEST(ADPlatformTest, EveryAdjustTokenIsSixLowerCaseLettersOrDigitsAndTheirOwn) {
    std::set<std::string_view> distinct;
    for (const Pair& pair : kAdjustPairs) {
        // EXPECT rather than ASSERT lets the loop go on, so one run reports each malformed token
        // with its suffix.
        EXPECT_EQ(pair.token.size(), 6u) << pair.suffix;
        for (char ch : pair.token) {
            // The cast matters because islower and isdigit are undefined for negative values other
            // than EOF, which a plain char can hold for a non-ASCII byte.
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(ch)) || std::isdigit(static_cast<unsigned char>(ch)))
                << pair.suffix << ": '" << ch << "'";
        }
        // The macro guarantees that the partner constant exists; this checks that its text is
        // right as well.
        EXPECT_EQ(pair.firebaseKey, pair.suffix);
        distinct.insert(pair.token);
    }
    EXPECT_EQ(distinct.size(), 30u) << "two events share a token";
}

} // namespace
} // namespace game
