// The shared widgets: counters that follow the player's gold, keys and tickets, the
// reward row, the price button, the video button that waits for a video, and pop-ins.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/screens/price_button.h"
#include "game/screens/resource_counter.h"
#include "game/screens/reward_row.h"
#include "game/screens/video_button.h"
#include "tests/game/platform/sdk_test_support.h"
#include "tests/game/screens/screen_test_support.h"

namespace game {
namespace {

// Each test builds one kit layout below a fresh canvas with place() and then fetches the widget by
// its component type with only().
class WidgetKitTest : public test::ScreenTest {
protected:
    WidgetKitTest() { canvas = eng::Canvas::create(engine, "Canvas"); }

    // The kit layout is pulled in through an include inside a stretched parent, so the widget sits
    // below a full-size holder. The wrapper text goes under the fixed key "holder", so a second
    // call in one test replaces the first.
    eng::BuiltLayout place(const std::string& layout) {
        layouts.files["holder"] = R"({"name": "Holder", "anchor": "stretch", "children": [{"include": ")" + layout + R"("}]})";
        return GameLayouts::build("holder", &canvas->object());
    }
    template <class T>
    T& only() {
        T* found = canvas->object().getComponentInChildren<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    eng::Canvas* canvas = nullptr;
};

struct CounterCase {
    const char* layout;
    // Changes the stored amount without telling the counter; the test raises updateHUD itself.
    // Being a plain function pointer, it takes lambdas without captures, which is enough to set
    // GameBean's statics.
    void (*give)();
    const char* before;
    const char* after;
};
// Gives gtest a readable parameter in its messages; without it the struct would be printed as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const CounterCase& c) { return out << c.layout; }

class CounterTest : public WidgetKitTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, ACounterShowsTheAmountAndCountsToTheNewOneOnTheNotice) {
    // The amounts are set before the layout is built, because the counter's text is read straight
    // after place(), with no frame run in between.
    GameBean::playerGolds = 120;
    GameBean::playerKeyNum = 3;
    GameBean::endlessEnterTicket = 2;
    place(GetParam().layout);
    ResourceCounter& counter = only<ResourceCounter>();
    EXPECT_EQ(counter.t_count->text, GetParam().before);
    GetParam().give();
    GameBean::updateHUD.raise();
    // The two waits bracket the count: after 3 frames the text must not yet be the final one, and
    // after 73 in total it must be.
    frames(3);
    EXPECT_NE(counter.t_count->text, GetParam().after) << "it counts up rather than jumping";
    frames(70);
    EXPECT_EQ(counter.t_count->text, GetParam().after);
}

// Gold and keys show the bare number, while tickets show it against five, so a change from 2 to 5
// reads "2/5" and then "5/5".
INSTANTIATE_TEST_SUITE_P(
    Counters, CounterTest,
    ::testing::Values(CounterCase{"kit/gold_counter", [] { GameBean::playerGolds = 1120; }, "120", "1120"},
                      CounterCase{"kit/key_counter", [] { GameBean::playerKeyNum = 9; }, "3", "9"},
                      CounterCase{"kit/ticket_counter", [] { GameBean::endlessEnterTicket = 5; }, "2/5", "5/5"}));

struct RewardCase {
    // Pairs of resource id and amount, in the order the caller lists them, which need not be the
    // order shown.
    std::vector<std::pair<int, int>> rewards;
    std::vector<int> shown; // resource ids, left to right
    // Runs parallel to shown, not to rewards: amounts[1] belongs to the second visible item.
    std::vector<const char*> amounts;
};
std::ostream& operator<<(std::ostream& out, const RewardCase& c) { return out << c.rewards.size() << " rewards"; }

class RewardRowTest : public WidgetKitTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardRowTest, TheRowShowsTheListedRewardsCentredWithTheirAmounts) {
    place("kit/reward_row");
    RewardRow& row = only<RewardRow>();
    row.show(GetParam().rewards);
    std::vector<int> shown;
    float sum = 0.f;
    std::vector<float> xs;
    for (int id = 0; id < RewardRow::kResourceIds; ++id) {
        eng::Object* item = row.obj_item[size_t(id)].get();
        // An item must exist for each id in the range, hidden or not; hidden ones are skipped only
        // after this check.
        ASSERT_NE(item, nullptr);
        if (!item->activeSelf()) continue;
        shown.push_back(id);
        const float x = eng::RectLayout::of(*item)->anchoredPosition().x;
        xs.push_back(x);
        sum += x;
        // The id was pushed just above, so the last index of shown is also this item's place in
        // amounts.
        EXPECT_EQ(row.t_num[size_t(id)]->text, GetParam().amounts[shown.size() - 1]);
    }
    EXPECT_EQ(shown, GetParam().shown);
    // Evenly spaced items centred on their anchor have positions that cancel out, such as -d, 0
    // and d for three. The tolerance allows for float rounding.
    EXPECT_NEAR(sum, 0.f, 0.01f) << "centred";
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]);
}

// The second row is listed as 4, 6, 0 and shown as 0, 4, 6, so order follows the id. In the third,
// the two entries for id 3 add up to "x 3" and id 9 gets no item.
INSTANTIATE_TEST_SUITE_P(Rewards, RewardRowTest,
                         ::testing::Values(RewardCase{{{6, 10}}, {6}, {"x 10"}},
                                           RewardCase{{{4, 1}, {6, 30}, {0, 2}}, {0, 4, 6}, {"x 2", "x 1", "x 30"}},
                                           RewardCase{{{3, 1}, {3, 2}, {9, 5}}, {3}, {"x 3"}}));

TEST_F(WidgetKitTest, ThePriceButtonWritesItsPrice) {
    place("kit/price_button");
    PriceButton& button = only<PriceButton>();
    // Read before setPrice(), so 100 is the price the button has from its layout alone.
    EXPECT_EQ(button.price(), 100);
    button.setPrice(300);
    EXPECT_EQ(button.t_price->text, "300");
}

TEST_F(WidgetKitTest, TheVideoButtonIsOfferedOnlyWhileAVideoIsThere) {
    test::SdkSetup sdk{engine};
    // Set before the button is built, so its first look already finds no video.
    sdk.sdk->videoReady = false;
    place("kit/video_button");
    VideoButton& button = only<VideoButton>();
    frames(1);
    EXPECT_FALSE(button.isOffered());
    EXPECT_FALSE(eng::isPointerOverUI(eng::RectLayout::of(button.object())->screenRect().centre()))
        << "a button not offered takes no touches";
    // The first call made must be the question whether a video is there; later calls are left
    // open.
    EXPECT_EQ(sdk.sdk->calls.front(), test::vornCall("HasVideo", {std::string("free")}));

    sdk.sdk->videoReady = true;
    // Nothing announces the video, so within these 40 frames the button has to ask again by
    // itself.
    frames(40);
    EXPECT_TRUE(button.isOffered()) << "it notices the video that came";
    EXPECT_TRUE(button.object().activeSelf());
}

TEST_F(WidgetKitTest, AWindowPartPopsInEachTimeItIsShown) {
    layouts.files["pop"] = R"({"name": "Card", "kind": "panel", "popIn": true})";
    eng::BuiltLayout card = GameLayouts::build("pop", &canvas->object());
    // Checked before a frame has run: the card must already be small when built, or it would flash
    // at full size first.
    EXPECT_FLOAT_EQ(card.root->localScale.x, 0.8f);
    frames(20);
    EXPECT_FLOAT_EQ(card.root->localScale.x, 1.f);
    // No frame runs between hiding, showing and the check, so the scale must drop back to 0.8 in
    // setActive(true) itself.
    card.root->setActive(false);
    card.root->setActive(true);
    EXPECT_FLOAT_EQ(card.root->localScale.x, 0.8f);
}

} // namespace
} // namespace game
