// The level report's picture: shots to win (the median of the winning seeds, with the
// spread from fewest to most) and the win rate, level by level, chapter boundaries
// marked, the endless scenes beside them on their own scale. Drawn by the engine's
// software renderer and written as a PNG.
//
//   drawDifficultyChart(summariseLevels(runs, results), {.seeds = 3}, "out/difficulty.png");
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/draw_list.h"
#include "tools/level_report/level_summary.h"

namespace tools {

// The marks a reader looks for: a level never won, and the line between two chapters.
inline constexpr eng::Color kChartNeverWon = eng::Color::rgb(0xd62828);
inline constexpr eng::Color kChartChapterLine = eng::Color::rgb(0x7a6a55);

struct ChartSetup {
    int width = 1800;  // pixels
    int height = 1000;
    int seeds = 3;     // for the title
};

// The chart's shapes and texts, in pixels from the bottom-left.
void layDifficultyChart(eng::DrawList& list, const std::vector<LevelSummary>& levels, const ChartSetup& setup);

// Throws std::runtime_error naming the file when it cannot be drawn or written.
void drawDifficultyChart(const std::vector<LevelSummary>& levels, const ChartSetup& setup,
                         const std::filesystem::path& png);

} // namespace tools
