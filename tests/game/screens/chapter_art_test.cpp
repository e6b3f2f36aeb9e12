// The chapters' pictures are shipped whole: every card and background reads as a
// picture of its size, and no two chapters look alike at a glance.
#include "game/screens/chapter_art.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <cmath>
#include <functional>

#include "engine/assets/texture.h"
#include "engine/assets/texture_cache.h"

namespace game {
namespace {

// Holds channel averages on the 0 to 255 scale, while opaque ends as a share from 0 to 1. The zero
// defaults matter because meanOf uses the same struct for its running sums before it divides.
struct MeanColour {
    double r = 0, g = 0, b = 0, opaque = 0;
};

MeanColour meanOf(const eng::Texture& raster) {
    MeanColour m;
    const int w = raster.width(), h = raster.height();
    const uint32_t* px = raster.pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by the pitch, not the width, so padding at the end of a row is
            // never read as pixels. The top byte is alpha, followed by red, green and blue.
            const uint32_t p = px[y * raster.pitchPixels() + x];
            // Only full alpha counts: a pixel at 0xfe adds nothing to the opaque share.
            m.opaque += (p >> 24) == 0xff ? 1 : 0;
            m.r += (p >> 16) & 0xff;
            m.g += (p >> 8) & 0xff;
            m.b += p & 0xff;
        }
    }
    const double n = double(w) * h;
    return {m.r / n, m.g / n, m.b / n, m.opaque / n};
}

struct Kind {
    const char* name;
    std::function<std::string(int)> sprite;
    int width, height;
};

const std::array<Kind, 3> kKinds{{
    {"card", ChapterArt::card, 360, 480},
    {"back", ChapterArt::back, 750, 1334},
    {"select", ChapterArt::select, 750, 1334},
}};

TEST(ChapterArt, NamesFollowTheChapterNumber) {
    EXPECT_EQ(ChapterArt::card(1), "chapter/card_1");
    EXPECT_EQ(ChapterArt::back(4), "chapter/back_4");
    EXPECT_EQ(ChapterArt::select(7), "chapter/select_7");
}

TEST(ChapterArt, EveryChapterHasItsThreePicturesAndTheyDiffer) {
    for (const Kind& kind : kKinds) {
        std::array<MeanColour, ChapterArt::kChapterCount> means;
        for (int chapter = 1; chapter <= ChapterArt::kChapterCount; ++chapter) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(chapter));
            auto texture = eng::TextureCache::shared().get("art/" + kind.sprite(chapter));
            ASSERT_TRUE(texture->isVector());
            EXPECT_EQ(texture->width(), kind.width);
            EXPECT_EQ(texture->height(), kind.height);
            // A tenth of the size is enough for an average: 36 by 48 for a card, 75 by 133 for the
            // others, as the integer division drops the rest.
            const MeanColour m = meanOf(texture->rasterFor(kind.width / 10, kind.height / 10));
            EXPECT_GT(m.opaque, 0.95) << "a picture covers its whole frame";
            means[size_t(chapter - 1)] = m;
        }
        for (size_t a = 0; a < means.size(); ++a) {
            for (size_t b = a + 1; b < means.size(); ++b) {
                // Straight-line distance between two mean colours. Means that differ by 12, 5 and
                // 0 are 13 apart and pass; a difference of 6 in each channel gives about 10.4 and
                // fails.
                const double distance = std::hypot(means[a].r - means[b].r, means[a].g - means[b].g, means[a].b - means[b].b);
                EXPECT_GT(distance, 12.0) << kind.name << " of chapters " << a + 1 << " and " << b + 1 << " look alike";
            }
        }
    }
}

} // namespace
} // namespace game
