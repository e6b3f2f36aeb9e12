// The report's chart: a PNG of its size, a line at every chapter boundary through both
// panels, and a mark in both panels for each level the bot never won.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/common/temp_folder.h"
#include "tools/level_report/difficulty_chart.h"

namespace tools {
namespace {

std::vector<LevelSummary> chapterLevels(int count, const std::vector<int>& neverWon) {
    std::vector<LevelSummary> levels;
    for (int n = 1; n <= count; ++n) {
        LevelSummary s;
        s.level = {"Level " + std::to_string(n), n, false, "map_1", n % 10 == 0 ? "boss" : "aim", 1};
        s.runs = 3;
        const bool lost = std::find(neverWon.begin(), neverWon.end(), n) != neverWon.end();
        s.wins = lost ? 0 : 1 + n % 3;
        s.minShots = lost ? 0 : 20 + n / 2;
        s.maxShots = lost ? 0 : 30 + n;
        s.medianShots = lost ? 0.0 : 25.0 + n * 0.7;
        levels.push_back(s);
    }
    return levels;
}

size_t linesOf(const eng::DrawList& list, eng::Color color) {
    return size_t(std::count_if(list.items().begin(), list.items().end(), [&](const eng::DrawItem& item) {
        return item.shape == eng::DrawShape::Line && item.color == color;
    }));
}

TEST(DifficultyChart, MarksEveryChapterBoundaryThroughBothPanels) {
    for (const auto& [levels, boundaries] : {std::pair{40, 0}, std::pair{80, 1}, std::pair{280, 6}}) {
        eng::DrawList list;
        layDifficultyChart(list, chapterLevels(levels, {}), ChartSetup{});
        EXPECT_EQ(linesOf(list, kChartChapterLine), size_t(2 * boundaries)) << levels << " levels";
    }
}

TEST(DifficultyChart, CrossesOutTheLevelsNeverWonInBothPanels) {
    eng::DrawList allWon, twoLost;
    layDifficultyChart(allWon, chapterLevels(80, {}), ChartSetup{});
    layDifficultyChart(twoLost, chapterLevels(80, {7, 50}), ChartSetup{});
    // The legend's cross is the only one when every level is won; each lost level adds a
    // cross (two lines) to each panel.
    EXPECT_EQ(linesOf(allWon, kChartNeverWon), 2u);
    EXPECT_EQ(linesOf(twoLost, kChartNeverWon), 2u + 2u * 2u * 2u);
}

TEST(DifficultyChart, WritesAPictureOfItsSizeWithTheEndlessScenesBeside) {
    eng::test::TempFolder folder;
    std::vector<LevelSummary> levels = chapterLevels(120, {33});
    for (int n = 1; n <= 8; ++n) {
        LevelSummary s;
        s.level = {"EndlessLevel " + std::to_string(n), n, true, "map_2", "endless", 1};
        s.runs = 3;
        s.wins = n % 4;
        s.medianShots = 300.0 + 20 * n;
        s.minShots = 250;
        s.maxShots = 500;
        levels.push_back(s);
    }
    ChartSetup setup;
    setup.width = 1200;
    setup.height = 700;
    drawDifficultyChart(levels, setup, folder / "difficulty.png");
    SDL_Surface* picture = IMG_Load((folder / "difficulty.png").c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 1200);
    EXPECT_EQ(picture->h, 700);
    SDL_FreeSurface(picture);
    EXPECT_FALSE(std::filesystem::exists(folder / "difficulty.png.part"));
}

} // namespace
} // namespace tools
