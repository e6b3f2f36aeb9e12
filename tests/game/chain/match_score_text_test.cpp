// A matched run shows its score once, as the run's total where the run was, and scores
// side by side add up in one text, instead of texts that overlap into an unreadable row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/render_registry.h"
#include "engine/render/text_renderer.h"
#include "game/chain/score_in_ball.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

class MatchScoreTextTest : public test::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        makeLine(4000);
        eng::Object* score = engine.createObject("ScoreText");
        score->setActive(false);
        auto* floating = score->addComponent<ScoreInBall>();
        floating->co = score->addComponent<eng::TextRenderer>();
        floating->t_socres = floating->co;
        hud->scoresText = score;
    }
    std::vector<const eng::TextRenderer*> scoreTexts() {
        std::vector<const eng::TextRenderer*> out;
        for (eng::WorldRenderer* r : eng::RenderRegistry::of(engine).sortedRenderers()) {
            if (auto* text = dynamic_cast<eng::TextRenderer*>(r)) out.push_back(text);
        }
        return out;
    }
};

TEST_F(MatchScoreTextTest, ARunsScoreShowsOnceAtTheRunsMiddle) {
    const int colours[] = {1, 0, 0, 0, 2};
    for (int i = 0; i < 5; ++i) addBall(2000.f - 7.f * float(i), colours[i]);
    const float middle = line->GeneratedBalls[2]->object().position().x;
    runFrames(1);
    line->FindOfColors(2, false);
    runFrames(1);
    EXPECT_EQ(turret->Score, 3 * hud->Score_OneBall);
    const std::vector<const eng::TextRenderer*> texts = scoreTexts();
    ASSERT_EQ(texts.size(), 1u) << "one text for the match";
    EXPECT_EQ(texts[0]->text, std::to_string(3 * hud->Score_OneBall));
    EXPECT_NEAR(texts[0]->object().position().x, middle, 0.3f);
}

// The win walk scores a ball's worth every few samples along the track: texts that would
// overlap add up in the one shown, farther ones and later ones get their own.
TEST_F(MatchScoreTextTest, ScoresSideBySideAddUpInOneTextWhileItRises) {
    const eng::Color red = ControlOfPl::colorOfBall[3];
    for (float x : {0.f, 0.7f, 1.4f, 5.f}) turret->AddScoreGlobal(12, red, {x, 0.f, 0.f});
    runFrames(1);
    std::vector<std::string> shown;
    for (const eng::TextRenderer* t : scoreTexts()) shown.push_back(t->text);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"12", "12", "24"}));
    EXPECT_EQ(turret->Score, 48);

    runFrames(int(ControlOfPl::kScoreTextMerge * 60.0) + 2);
    const size_t before = scoreTexts().size();
    turret->AddScoreGlobal(12, red, {5.f, 0.f, 0.f});
    runFrames(1);
    EXPECT_EQ(scoreTexts().size(), before + 1) << "a score after the last one has risen gets a text of its own";
}

} // namespace
} // namespace game
