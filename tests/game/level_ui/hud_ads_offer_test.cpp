// The win and lose panels' no-ads offer: there while the player has not bought the pass,
// gone from both panels once it is bought (from the start, or mid-level), its button a
// click sound and the coming-soon notice that changes nothing else, and on every window
// clear of the other buttons and texts of its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/render/render_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/reachable_controls.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/data/language_mananger.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_play.h"
#include "tests/game/level_ui/level_hud_fixture.h"

namespace game {
namespace {

// Base for the suites below. startLevel builds a playing level in a chosen pass state, and the
// helpers then read what a player could press or see. Set screen before startLevel, which passes
// it to the renderer just once; tips is null until then, so notices needs a started level.
class HudAdsOfferTest : public test::LevelHudFixture {
protected:
    // The level's HUD and pop-up service, started with the no-ads pass owned or not.
    void startLevel(int adState) {
        start();
        // The pass state is in place before the HUD is built, so the HUD meets it from its first
        // frame. A later change has to be followed by disableAdsButton, as the mid-level test
        // does.
        GameBean::isAdState = adState;
        GameBean::currentLevelID = 0;
        // The size is set before the HUD exists, so its first layout is already made for the
        // window under test.
        eng::RenderRegistry::of(engine_).setScreenSize(screen);
        makeTurret();
        turret->_levelData = GameData::instance().levelData.front();
        makeBuiltHud();
        tips = &TipsControl::create(engine_);
        frames(1);
        hud->EnableGraphicRaycaster(); // as when the start rush ends
    }
    // Whether a scripted `click NAME` could press the offer of the panel open now.
    bool reachable(const char* name) { return eng::findReachable(engine_, name).has_value(); }
    // Reads the notices from the siblings of i_tips. The newest is expected last, which is why the
    // click test compares back().
    std::vector<std::string> notices() const {
        std::vector<std::string> texts;
        // The search goes by name and active state, so the original i_tips counts too while it is
        // active. The text is taken from the first child, which has to carry a Text component.
        for (eng::Object* o : tips->i_tips->parent()->children()) {
            if (o->name == "i_tips" && o->activeSelf()) texts.push_back(o->children().front()->getComponent<eng::Text>()->text);
        }
        return texts;
    }

    eng::Vec2 screen{750.f, 1334.f};
    TipsControl* tips = nullptr;
};

struct OfferCase {
    // 0 stands for a pass not bought and 1 for one that is owned.
    int isAdState;
    bool offered;
};
std::ostream& operator<<(std::ostream& out, const OfferCase& c) { return out << "isAdState " << c.isAdState; }

class HudAdsOfferShownTest : public HudAdsOfferTest, public ::testing::WithParamInterface<OfferCase> {};

// Win and loss are shown one after the other on the same HUD, so a single pass state has to govern
// both panels.
TEST_P(HudAdsOfferShownTest, BothPanelsOfferTheNoAdsPassUnlessItIsOwned) {
    const OfferCase& c = GetParam();
    startLevel(c.isAdState);
    // Both offers must exist even when the pass is owned: they are hidden, not left out, and are
    // dereferenced below.
    ASSERT_TRUE(hud->view_ads_win);
    ASSERT_TRUE(hud->view_ads_fail);

    hud->showWin();
    frames(30);
    // Active and reachable are separate questions: an offer can be shown and still not be
    // pressable, for instance when something lies over it.
    EXPECT_EQ(hud->view_ads_win->activeInHierarchy(), c.offered);
    EXPECT_EQ(reachable("b_noAds_win"), c.offered);

    // The win panel is put away first so that it cannot cover the lose panel's button.
    hud->p_win->setActive(false);
    hud->showLose();
    frames(30);
    EXPECT_EQ(hud->view_ads_fail->activeInHierarchy(), c.offered);
    EXPECT_EQ(reachable("b_noAds_fail"), c.offered);
}

INSTANTIATE_TEST_SUITE_P(States, HudAdsOfferShownTest, ::testing::Values(OfferCase{0, true}, OfferCase{1, false}));

TEST_F(HudAdsOfferTest, ThePassBoughtDuringTheLevelTakesTheOfferOffBothPanels) {
    startLevel(0);
    // The next call goes through the static instance, so it has to be the HUD whose panels are
    // examined.
    ASSERT_EQ(GameHUDControl::instance, hud);
    GameBean::isAdState = 1;
    // Neither panel has been opened yet, so the offer has to stay off when showLose and showWin
    // open them later.
    GameHUDControl::instance->disableAdsButton();
    hud->showLose();
    frames(30);
    EXPECT_FALSE(hud->view_ads_fail->activeInHierarchy());
    EXPECT_FALSE(reachable("b_noAds_fail"));
    hud->p_lose->setActive(false);
    hud->showWin();
    frames(30);
    EXPECT_FALSE(hud->view_ads_win->activeInHierarchy());
    EXPECT_FALSE(reachable("b_noAds_win"));
    EXPECT_TRUE(reachable("b_next")) << "the rest of the panel stays";
}

TEST_F(HudAdsOfferTest, TheOfferClicksAndSaysTheShopIsComingWithoutTouchingTheResult) {
    startLevel(0);
    // Listening starts before the first baseline is taken, so the clicks of both rounds can be
    // counted.
    listenForClicks();
    auto clicks = [this] { return clicksPlaying(); };
    const std::string coming = LanguageMananger::getText("key_comingSoon");
    // With an empty text the later comparison would also accept a blank notice.
    ASSERT_FALSE(coming.empty());

    // Both rounds share one level, so clicks and notices left by the first may still be there in
    // the second. That is why the checks below compare differences and not totals.
    for (const char* button : {"b_noAds_win", "b_noAds_fail"}) {
        SCOPED_TRACE(button);
        const bool win = std::string(button) == "b_noAds_win";
        hud->p_win->setActive(false);
        hud->p_lose->setActive(false);
        if (win) hud->showWin();
        else hud->showLose();
        frames(30);
        // The baselines are taken once the panel is open, so whatever opening it did to gold or
        // windows is not blamed on the click.
        const int gold = GameBean::playerGolds;
        const size_t windows = FrameworkInit::closeList.size();
        const long clicksBefore = clicks();
        const size_t noticesBefore = notices().size();

        // The button is clicked directly, without going through the screen; the reachable check at
        // the end of the round covers that side.
        engine_.find(button)->getComponent<eng::Button>()->click();
        frames(1);
        EXPECT_EQ(clicks(), clicksBefore + 1);
        // This has to stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(notices().size(), noticesBefore + 1);
        EXPECT_EQ(notices().back(), coming);
        EXPECT_EQ(GameBean::playerGolds, gold);
        EXPECT_EQ(FrameworkInit::closeList.size(), windows) << "no window opens over the panel";
        EXPECT_TRUE((win ? hud->p_win : hud->p_lose)->activeSelf()) << "the panel stays open";
        EXPECT_TRUE(reachable(button)) << "the offer stays";
    }
}

// ---- its place on the panels ----

std::string pathOf(const eng::Object& o) { return o.parent() ? pathOf(*o.parent()) + "/" + o.name : o.name; }

// Climbs from the object through its parents. The object itself counts as below, so the offer's
// own root is left out of the overlap check along with its children.
bool isBelow(const eng::Object& o, const eng::Object& ancestor) {
    for (const eng::Object* p = &o; p; p = p->parent()) {
        if (p == &ancestor) return true;
    }
    return false;
}

// Every button and text shown under `o`.
void collect(eng::Object& o, std::vector<eng::Object*>& found) {
    // A hidden object ends the descent, so nothing beneath it is collected.
    if (!o.activeInHierarchy()) return;
    // An object with both a control and a text is added once. The starting object can be added
    // too, which is why the caller skips the panel itself.
    if (o.getComponent<eng::Control>() || o.getComponent<eng::Text>()) found.push_back(&o);
    for (eng::Object* child : o.children()) collect(*child, found);
}

class HudAdsOfferPlaceTest : public HudAdsOfferTest, public ::testing::WithParamInterface<eng::Vec2> {};

TEST_P(HudAdsOfferPlaceTest, TheOfferCoversNoOtherButtonOrTextOfItsPanel) {
    // This must come before startLevel, or the level would be laid out for the default 750 by
    // 1334.
    screen = GetParam();
    startLevel(0);
    // Everything a panel can show at once: the details, the key, a boss win's props.
    for (eng::Object* part : {hud->view_win_infor.get(), hud->view_lose_infor.get(), hud->i_key.get(),
                              hud->i_prop1.get(), hud->i_prop2.get(), hud->b_doubleAds.get(), hud->b_next.get()}) {
        part->setActive(true);
    }
    for (auto [panel, offer] : {std::pair{hud->p_win.get(), hud->view_ads_win.get()},
                                std::pair{hud->p_lose.get(), hud->view_ads_fail.get()}}) {
        SCOPED_TRACE(panel->name);
        // One panel is shown at a time, switched directly and not through showWin or showLose,
        // which leaves the parts turned on above as they are.
        hud->p_win->setActive(panel == hud->p_win.get());
        hud->p_lose->setActive(panel == hud->p_lose.get());
        frames(30); // past the pop-in
        // The rectangle is read after the pop-in, as the panel's scale during the animation would
        // give a passing size.
        const eng::Rect mine = eng::RectLayout::of(*offer)->screenRect();
        const eng::Rect window{0.f, 0.f, screen.x, screen.y};
        // For an upright rectangle, two opposite corners inside the window mean that the whole of
        // it is inside.
        EXPECT_TRUE(window.contains(mine.min()) && window.contains(mine.max())) << "on screen";
        std::vector<eng::Object*> others;
        collect(*panel, others);
        // Guards the loop below, which would pass without checking anything if the panel had
        // yielded no parts.
        EXPECT_GT(others.size(), 3u);
        for (eng::Object* other : others) {
            // The offer's own parts overlap it by nature, and so would a panel that encloses it.
            if (isBelow(*other, *offer) || other == panel) continue;
            const eng::Rect theirs = eng::RectLayout::of(*other)->screenRect();
            EXPECT_FALSE(theirs.overlaps(mine)) << pathOf(*other) << " lies under the offer";
        }
    }
}

// Three upright windows of different proportions and one lying on its side, 1334 by 750.
INSTANTIATE_TEST_SUITE_P(Windows, HudAdsOfferPlaceTest,
                         ::testing::Values(eng::Vec2{375.f, 667.f}, eng::Vec2{918.f, 1632.f}, eng::Vec2{1080.f, 2340.f},
                                           eng::Vec2{1334.f, 750.f}),
                         [](const ::testing::TestParamInfo<eng::Vec2>& window) {
                             // The sizes go through int because std::to_string(375.f) gives
                             // "375.000000", and a dot is not allowed in a test name. The first
                             // case becomes "375x667".
                             return std::to_string(int(window.param.x)) + "x" + std::to_string(int(window.param.y));
                         });

} // namespace
} // namespace game
