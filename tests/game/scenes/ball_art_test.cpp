// The balls' pictures are drawn once for the whole run and shared by every level that
// asks for them, and they look as they did when each level drew its own.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/assets/texture.h"
#include "game/chain/ball_color.h"
#include "game/scenes/ball_art.h"

namespace game {
namespace {

uint64_t mixIn(uint64_t h, const eng::Texture& t) {
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            h ^= t.pixels()[y * t.pitchPixels() + x];
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

TEST(BallArt, PicturesAreDrawnOnceAndSharedByEveryLevel) {
    BallArt::forgetMadeArt();
    const auto first = BallArt::spritesData(0.5f);
    EXPECT_EQ(BallArt::spritesData(0.5f), first); // the next level load
    const auto larger = BallArt::spritesData(0.8f);
    ASSERT_EQ(first->ballSpritesList.size(), size_t(kOrdinaryColorCount));
    ASSERT_EQ(larger->ballSpritesList.size(), size_t(kOrdinaryColorCount));
    for (int k = 0; k < kOrdinaryColorCount; ++k) {
        const auto& frames = first->ballSpritesList[size_t(k)].imgBall;
        ASSERT_EQ(frames.size(), size_t(BallArt::kRollFrames));
        // Another size scales the same pixels.
        EXPECT_EQ(larger->ballSpritesList[size_t(k)].imgBall[0].texture, frames[0].texture);
        EXPECT_EQ(BallArt::rollingFrames(k, 0.5f).imgBall[3].texture, frames[3].texture);
        EXPECT_FLOAT_EQ(larger->ballSpritesList[size_t(k)].imgBall[0].pixelsPerUnit, BallArt::kFramePixels / 0.8f);
    }
    using Make = eng::Sprite (*)(float);
    for (Make make : {Make(&BallArt::gloss), Make(&BallArt::shadow), Make(&BallArt::endCap), Make(&BallArt::glow),
                      Make(&BallArt::ring), Make(&BallArt::spark)}) {
        const eng::Sprite a = make(0.5f), b = make(0.8f);
        EXPECT_EQ(a.texture, b.texture);
        EXPECT_GT(a.pixelsPerUnit, b.pixelsPerUnit);
    }
}

TEST(BallArt, PicturesLookAsTheyDidWhenEachLevelDrewItsOwn) {
    // The pixels of every colour's frames and of the other ball and effect pictures, as
    // drawn pixel by pixel before they were made once a run.
    constexpr uint64_t kDrawnBefore = 0x5560a5283f915cd5ull;
    BallArt::forgetMadeArt();
    uint64_t h = 0xcbf29ce484222325ull;
    for (const BallSprites& s : BallArt::spritesData(0.5f)->ballSpritesList) h = mixIn(h, *s.imgBall[0].texture);
    for (const eng::Sprite& s : {BallArt::gloss(1.f), BallArt::shadow(1.f), BallArt::endCap(1.f), BallArt::glow(1.f),
                                 BallArt::ring(1.f), BallArt::spark(1.f)}) {
        h = mixIn(h, *s.texture);
    }
    EXPECT_EQ(h, kDrawnBefore);
}

} // namespace
} // namespace game
