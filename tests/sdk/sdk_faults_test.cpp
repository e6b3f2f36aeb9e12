/*
 * Checks how a comma-separated list of fault modes becomes a set of flags, and how a bad list is
 * refused. The lists go through parse, and names() turns the flags back into text for comparison.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/sdk_faults.h"

namespace sdk {
namespace {

// The fourth row shows the rules for loose input: spaces around a name and a trailing comma are
// ignored, and names() answers in a fixed order, so analytics-throw comes out after abandon-video
// although it was listed first.
TEST(SdkFaults, ListsOfModesSwitchOnExactlyThoseModes) {
    struct Case {
        const char* list;
        std::vector<std::string> on;
    };
    const Case cases[] = {
        {"", {}},
        {"no-video", {"no-video"}},
        {"purchase-fail,cloud-offline", {"purchase-fail", "cloud-offline"}},
        {" analytics-throw , abandon-video ,", {"abandon-video", "analytics-throw"}},
        {"no-video,abandon-video,duplicate-video,purchase-fail,purchase-redeliver,cloud-offline,analytics-throw",
         {"no-video", "abandon-video", "duplicate-video", "purchase-fail", "purchase-redeliver", "cloud-offline",
          "analytics-throw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(SdkFaults::parse(c.list).names(), c.on);
    }
    // Reads the flags themselves, which the comparison of names above cannot tie to a particular
    // field.
    const SdkFaults faults = SdkFaults::parse("duplicate-video,purchase-redeliver");
    EXPECT_TRUE(faults.duplicateVideo);
    EXPECT_TRUE(faults.purchaseRedeliver);
    EXPECT_FALSE(faults.noVideo || faults.abandonVideo || faults.purchaseFail || faults.cloudOffline ||
                 faults.analyticsThrow);
}

TEST(SdkFaults, AnUnknownModeIsNamedWithEveryModeListed) {
    try {
        // One unknown name refuses the whole list, even with a valid mode before it.
        SdkFaults::parse("no-video,no-wifi");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("'no-wifi'"), std::string::npos) << what;
        for (const std::string& mode : SdkFaults::parse("no-video,abandon-video,duplicate-video,purchase-fail,"
                                                        "purchase-redeliver,cloud-offline,analytics-throw")
                                           .names()) {
            EXPECT_NE(what.find(mode), std::string::npos) << mode;
            EXPECT_NE(SdkFaults::describeModes().find(mode), std::string::npos) << mode;
        }
    }
}

} // namespace
} // namespace sdk
