// One level's record from the shipped level tables: the chapter levels, the tutorial level
// and the endless scenes all share it. Read once at start-up and never changed afterwards.
#pragma once

#include <array>
#include <vector>

namespace game {

struct LevelData {
    int levelId = 0;
    int levelDifficulty = 0;       // grade; for endless scenes the endless stars needed to unlock
    int levelMiniMapID = 0;        // the baked map the level is played on
    std::vector<int> levelColorList1; // BallColor values the first track's chain draws from
    std::vector<int> levelColorList2; // ...and the second track's, on two-track maps
    int reward = 0;                // gold for a win
    int star1 = 0;                 // scores for one, two and three stars
    int star2 = 0;
    int star3 = 0;
    int ballNum = 0;               // balls the chain generates
    float slowdownProgressPer = 1.f; // track fraction (0..1) from which the chain slows to EndSpeed
    std::array<int, 7> continueSameBallPer{}; // entry i: percent chance that a run is i + 1 balls long
    float BaseSpeed = 0.f;         // samples per physics step
    float EndSpeed = 0.f;          // samples per physics step, in the slow-down zone
    int StartBalls = 0;            // balls pushed in by the opening rush
    float starPushSpeed = 0.f;     // samples per physics step, after the rush
    float starProgressPer = 0.f;   // track fraction (0..1) up to which the push speed holds
    int gameMode = 0;              // 0, 1 ordinary; 2 generated without end; 3 boss

    bool operator==(const LevelData&) const = default;
};

} // namespace game
