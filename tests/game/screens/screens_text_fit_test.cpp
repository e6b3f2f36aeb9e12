// Every text of the screens around the levels (the title, the lobby with its chest reward,
// gift pack and chapter cards, a level selection page, the level information panel with
// each booster's purchase panel, the notices and the reward pop-up) in every language, on
// small, large and tall windows: drawn inside its rectangle, under no button of its
// window but its own, and broken into the same lines as on the reference screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/data/language_mananger.h"
#include "game/screens/buy_prop_panel.h"
#include "game/screens/game_layouts.h"
#include "game/screens/level_control.h"
#include "game/screens/menu_control.h"
#include "game/screens/select_prop_control.h"
#include "game/screens/tips_control.h"
#include "tests/game/screens/select_screens_fixture.h"
#include "tests/game/screens/text_fit_check.h"

namespace game {
namespace {

eng::Object& rootOf(eng::Object& o) { return o.parent() ? rootOf(*o.parent()) : o; }

class ScreensTextFitTest : public test::SelectScreensFixture, public ::testing::WithParamInterface<test::FitScreen> {
protected:
    static constexpr int kPopIn = 30; // frames past every pop-in

    void SetUp() override {
        startInLobby();
        GameBean::gameLanguage = int(GetParam().language);
        backend = std::make_unique<eng::NullBackend>(int(GetParam().window.x), int(GetParam().window.y));
        renderer = std::make_unique<eng::Renderer>(engine_, *backend);
    }

    // The real lobby and pop-up service in the lobby scene, numbers at their widest.
    LevelControl& openLobby() {
        GameBean::playerGolds = 888888;
        GameBean::playerKeyNum = 88;
        GameBean::endlessEnterTicket = 88;
        LevelControl& lobby = LevelControl::create(engine_);
        tips = &TipsControl::create(engine_);
        localise();
        frames(kPopIn);
        return lobby;
    }

    // Built into the running scene, a label shows its language's text once told, as on a
    // change of language; a scene's builder runs before its labels come to life.
    static void localise() { GameBean::updateText.raise(); }

    // The faults of the texts under `roots` in the next frame drawn.
    void expectFit(const std::vector<eng::Object*>& roots, const std::vector<eng::Object*>& stack = {}) {
        frames(1);
        ASSERT_GT(std::abs(rootOf(*roots.front()).getComponent<eng::Canvas>()->scale() - 1.f), 0.1f)
            << "a window other than the reference";
        for (const std::string& fault : test::textFitFaults(*backend, renderer->text(), roots, stack)) ADD_FAILURE() << fault;
    }

    // The chapter cards, piled on the carousel's curve with the middle one on top.
    std::vector<eng::Object*> cards() {
        std::vector<eng::Object*> found;
        for (int chapter = 1; chapter <= 7; ++chapter) found.push_back(engine_.find("Chapter_" + std::to_string(chapter)));
        return found;
    }
    eng::Object& tipsRoot() { return rootOf(tips->object()); }
    static void setText(const eng::Ref<eng::Text>& text, std::string value) { text->text = std::move(value); }
    static void setText(eng::Object& o, std::string value) { o.getComponent<eng::Text>()->text = std::move(value); }

    std::unique_ptr<eng::NullBackend> backend;
    std::unique_ptr<eng::Renderer> renderer;
    TipsControl* tips = nullptr;
};

TEST_P(ScreensTextFitTest, TheTitleScreen) {
    const eng::BuiltLayout built = GameLayouts::build("title", nullptr);
    MenuControl::attachTo(built);
    localise();
    frames(kPopIn);
    expectFit({built.root.get()});
}

TEST_P(ScreensTextFitTest, TheLobbyCountingDownAndReady) {
    LevelControl& lobby = openLobby();
    eng::Object& lobbyRoot = rootOf(lobby.object());
    {
        SCOPED_TRACE("counting down");
        lobby.b_freeBox->setActive(false);
        lobby.t_boxFreeCdTime->object().parent()->setActive(true);
        setText(lobby.t_boxFreeCdTime, "88:88:88");
        setText(lobby.t_adsCd, "88:88");
        setText(lobby.t_keyNum, "88/5");
        setText(lobby.t_endlessTicket, "88/5");
        setText(lobby.t_playerGold, "888888");
        expectFit({&lobbyRoot, &tipsRoot()}, cards());
    }
    {
        SCOPED_TRACE("ready to claim");
        lobby.b_freeBox->setActive(true);
        lobby.t_boxFreeCdTime->object().parent()->setActive(false);
        setText(lobby.t_adsCd, LanguageMananger::getText("key_claim"));
        expectFit({&lobbyRoot, &tipsRoot()}, cards());
    }
}

TEST_P(ScreensTextFitTest, TheChapterCardsLockedAndOpen) {
    LevelControl& lobby = openLobby();
    eng::Object& lobbyRoot = rootOf(lobby.object());
    {
        SCOPED_TRACE("a new player: every chapter but the first locked");
        expectFit({&lobbyRoot}, cards());
    }
    {
        SCOPED_TRACE("every level won: every chapter open with all its stars");
        winLevels(int(GameBean::levelBeanList.size()));
        GameBean::updateHUD.raise();
        expectFit({&lobbyRoot}, cards());
    }
}

TEST_P(ScreensTextFitTest, TheChestsRewardAndTheGiftPack) {
    GameBean::playerKeyNum = 5;
    LevelControl& lobby = openLobby();
    {
        SCOPED_TRACE("the chest's reward");
        lobby.click_getBaoxiang(false);
        frames(300); // the chest opens, its reward grows in and the hint fades in
        expectFit({lobby.p_getBoxRes.get()});
        lobby.click_tapContuine();
    }
    {
        SCOPED_TRACE("the gift pack");
        lobby.click_showFlyPanel();
        frames(kPopIn);
        expectFit({lobby.p_flyAds.get()});
    }
}

TEST_P(ScreensTextFitTest, TheNoticesAndTheRewardPopUp) {
    openLobby();
    const std::vector<std::pair<const char*, void (*)(TipsControl&)>> notices{
        {"coming soon", [](TipsControl& t) { t.showComingSoonTips(); }},
        {"no ads", [](TipsControl& t) { t.showNoAdsTips(); }},
        {"no gold", [](TipsControl& t) { t.showNoGoldTips(); }},
        {"save damaged", [](TipsControl& t) { t.showCloudTips("key_saveDamaged"); }},
        {"cloud saved", [](TipsControl& t) { t.showCloudTips("key_cloudSaveDone"); }},
        {"cloud loaded", [](TipsControl& t) { t.showCloudTips("key_cloudLoadDone"); }},
        {"cloud failed", [](TipsControl& t) { t.showCloudTips("key_cloudLoadErr"); }},
        {"save failed", [](TipsControl& t) { t.showSaveFailed(); }},
        {"save recovered", [](TipsControl& t) { t.showSaveRecovered(); }},
    };
    for (const auto& [name, show] : notices) {
        SCOPED_TRACE(name);
        show(*tips);
        frames(kPopIn);
        expectFit({&tipsRoot()});
        for (eng::Object* notice : tipsRoot().children()) {
            if ((notice->name == "i_tips" || notice->name == "i_saveTips") && notice->activeSelf())
                engine_.destroy(notice);
        }
        frames(1);
    }
    SCOPED_TRACE("the reward pop-up");
    tips->showGetRes({{0, 88}, {1, 88}, {2, 88}, {3, 88}, {4, 88}, {5, 88}, {6, 88888}});
    frames(kPopIn);
    expectFit({&tipsRoot()}); // counting up
    frames(66);               // every amount counted, not yet fading
    ASSERT_TRUE(tips->p_getRes->activeInHierarchy());
    expectFit({&tipsRoot()});
}

TEST_P(ScreensTextFitTest, ALevelSelectionPageWithStarsLocksAndTheBoss) {
    // The last chapter's last page: three-digit numbers, stars, the next level, locks and
    // the boss level.
    for (int i = 0; i < 275; ++i) GameBean::levelBeanList[size_t(i)].levelStar = 1 + i % 3;
    LevelSelectControl* select = openSelection(6);
    ASSERT_NE(select, nullptr);
    frames(kPopIn);
    expectFit({&rootOf(select->object())});
}

TEST_P(ScreensTextFitTest, TheLevelInformationAndEachBoostersPurchase) {
    GameBean::playerProp = {99, 0, 99, 0, 0, 0};
    LevelInforControl* infor = openInformation(277);
    ASSERT_NE(infor, nullptr);
    frames(kPopIn);
    infor->props[0]->click_select();
    infor->props[2]->click_select();
    eng::Object& root = rootOf(infor->object());
    {
        SCOPED_TRACE("the boosters");
        expectFit({&root});
    }
    for (int id = 0; id < LevelInforControl::kPreLevelProps; ++id) {
        SCOPED_TRACE("the purchase of booster " + std::to_string(id + 1));
        infor->buyPropPanel->showBuyProp(id, nullptr);
        frames(kPopIn);
        expectFit({infor->buyPropPanel->p_buyProp.get()});
        infor->buyPropPanel->click_closeBuyProp();
        frames(kPopIn);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensTextFitTest, ::testing::ValuesIn(test::everyFitScreen()));

} // namespace
} // namespace game
