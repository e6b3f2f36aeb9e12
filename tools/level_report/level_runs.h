// The runs of the level report: which scenes the bot plays, with which seeds, and what
// each level is (its map and kind), read from the game's own tables and maps.
//
//   std::vector<int> levels = parseNumberList("1-40,80", 280, "--levels");
//   std::vector<LevelRun> runs = planRuns(plan, GameData::instance(), AssetRoot::global());
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_root.h"
#include "game/data/game_data.h"

namespace tools {

// A level list or a plan that cannot be run; the message names the option and the entry.
class PlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LevelRun {
    std::string scene;    // "Level 12" or "EndlessLevel 3"
    int level = 0;        // the chapter level, or the endless scene's number
    bool endless = false;
    std::string map;      // the map it is played on, e.g. "map_3"
    std::string kind;     // aim, two-track, slide, boss or endless
    int seed = 1;

    // The CSV's and the chart's name for it: "12" or "EndlessLevel 3".
    std::string label() const { return endless ? scene : std::to_string(level); }
};

struct ReportPlan {
    std::vector<int> levels;  // chapter levels, 1-based
    std::vector<int> endless; // endless scenes, 1-based
    int seeds = 3;
    int firstSeed = 1;
};

// "1-280", "10,20,30", "1-5,40" or "none" (an empty list), each number within 1..max, in
// the order written, without repeats. Throws PlanError naming `option` and the entry.
std::vector<int> parseNumberList(std::string_view text, int max, std::string_view option);

// The kind of a level by its record and its map's tracks.
std::string levelKind(const game::LevelData& record, bool endless, size_t trackCount);

// Every (level, seed) of the plan, chapter levels first, seeds of a level together.
// A map that cannot be read still gets its runs (the game reports it); its kind then
// comes from the record alone.
std::vector<LevelRun> planRuns(const ReportPlan& plan, const game::GameData& data, const eng::AssetRoot& assets);

} // namespace tools
