// A matched run shows its score once, as the run's total where the run was, instead of
// one text per ball that overlap into an unreadable row.
#include <gtest/gtest.h>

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

} // namespace
} // namespace game
