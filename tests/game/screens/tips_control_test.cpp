// The pop-up service's pieces the shell uses: notices that go by themselves, the quit
// question on the back-key stack, the panels hidden at start, and the back key waiting
// while the reward pop-up shows.
#include <gtest/gtest.h>

#include "game/data/language_mananger.h"
#include "tests/game/shell/shell_fixture.h"

namespace game {
namespace {

class TipsTest : public test::ShellFixture {
protected:
    void SetUp() override {
        startGame();
        tips = TipsControl::instance;
        ASSERT_NE(tips, nullptr);
    }
    std::vector<std::string> noticeTexts() const {
        std::vector<std::string> texts;
        // Notices are active children named like the template, which stays inactive and so drops
        // out. Their text sits on the first child, and the result follows the order of the
        // children.
        for (eng::Object* child : tips->object().children()) {
            if (child->name == "i_tips" && child->activeSelf()) {
                texts.push_back(child->children().front()->getComponent<eng::Text>()->text);
            }
        }
        return texts;
    }
    TipsControl* tips = nullptr;
};

TEST_F(TipsTest, ThePanelsStartHidden) {
    EXPECT_FALSE(tips->p_out->activeSelf());
    EXPECT_FALSE(tips->p_getRes->activeSelf());
    EXPECT_FALSE(tips->isGetResShown());
    // The panel is switched on directly to show that isGetResShown() follows its active state, not
    // only a call to showGetRes().
    tips->p_getRes->setActive(true);
    EXPECT_TRUE(tips->isGetResShown());
}

TEST_F(TipsTest, NoticesShowTheirTextAndGoAfterASecondAndATenthSeveralAtOnce) {
    ASSERT_EQ(GameBean::gameLanguage, static_cast<int>(Language::english));
    tips->showNoAdsTips();
    frames(30); // half a second later, a second one
    tips->showCloudTips("key_cloudSaveDone");
    EXPECT_EQ(noticeTexts(), (std::vector<std::string>{LanguageMananger::getText("key_noads"),
                                                       LanguageMananger::getText("key_cloudSaveDone")}));
    EXPECT_FALSE(tips->i_tips->activeSelf()) << "the template stays hidden";
    frames(40); // 1.17 s after the first
    EXPECT_EQ(noticeTexts(), std::vector<std::string>{LanguageMananger::getText("key_cloudSaveDone")});
    // The second notice is now 70 frames old, about 1.17 s, and past its 1.1 s. At the check
    // before it was 40 frames old, 0.67 s, and still showing.
    frames(30);
    EXPECT_TRUE(noticeTexts().empty());
    // Removing the finished notices must leave the template itself alive.
    EXPECT_NE(tips->i_tips.get(), nullptr);
}

TEST_F(TipsTest, ANoticeWithAnUnknownKeyKeepsTheTemplatesText) {
    tips->showCloudTips("key_noSuchNotice");
    // "notice" is the text the template carries, so a failed lookup neither blanks the notice nor
    // suppresses it.
    EXPECT_EQ(noticeTexts(), std::vector<std::string>{"notice"});
}

TEST_F(TipsTest, TheQuitQuestionGoesOnTheBackKeyStackAndCancelHidesIt) {
    tips->showQuit();
    ASSERT_TRUE(tips->p_out->activeSelf());
    // Fatal on purpose: back() on an empty list would be undefined behaviour.
    ASSERT_EQ(FrameworkInit::closeList.size(), 1u);
    EXPECT_EQ(FrameworkInit::closeList.back().obj.get(), tips->p_out.get());
    // Runs the stored close action directly, without a key press, and it must hide the question
    // without quitting.
    FrameworkInit::closeList.back().closeWindow();
    EXPECT_FALSE(tips->p_out->activeSelf());
    EXPECT_FALSE(engine_.quitRequested());

    // Each answer hides the question, so it is shown anew before the next one.
    tips->showQuit();
    tips->click_cancelQuit();
    EXPECT_FALSE(tips->p_out->activeSelf());
    tips->showQuit();
    tips->click_yesQuit();
    EXPECT_TRUE(engine_.quitRequested());
}

TEST_F(TipsTest, TheBackKeyWaitsWhileTheRewardPopUpShowsThenClosesTheWindowBelow) {
    // The window is opened first and so lies below the pop-up; its name appears in closed only
    // once a back press reaches it.
    openWindow("Window");
    tips->showGetRes({{6, 10}});
    pressBack();
    EXPECT_TRUE(closed.empty());
    EXPECT_TRUE(tips->isGetResShown());
    // One second in, the pop-up still holds the key back. After 120 more frames, three seconds in
    // all, it has gone and the next press gets through.
    frames(60);
    pressBack();
    EXPECT_TRUE(closed.empty());
    frames(120);
    ASSERT_FALSE(tips->isGetResShown()) << "the pop-up goes by itself";
    pressBack();
    EXPECT_EQ(closed, std::vector<std::string>{"Window"});
}

} // namespace
} // namespace game
