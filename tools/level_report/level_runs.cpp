/*
 * Turns the report's level lists and seeds into a flat list of runs. parseNumberList reads an
 * option's text into numbers through parseNumber; planRuns then finds each number's record in the
 * game's tables, names its scene and map, and has levelKind sort it by game mode and track count.
 * A bad request leaves as a PlanError before any list is returned, while a map that fails to load
 * does not stop the plan.
 */
#include "tools/level_report/level_runs.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

#include "game/chain/track_map_file.h"
#include "game/scenes/endless_level_scene.h"
#include "game/scenes/level_scene.h"

namespace tools {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text.substr(0, 40)) + "'"; }

// The number must fill the whole word, so "12x" and an empty word are refused. Messages quote the
// full entry, so a bad half of a range is shown together with its other half.
int parseNumber(std::string_view word, int max, std::string_view option, std::string_view entry) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size()) {
        throw PlanError(std::string(option) + ": " + quoted(entry) + " is not a number or a range like 1-40");
    }
    if (value < 1 || value > max) {
        throw PlanError(std::string(option) + ": " + quoted(entry) + " is outside 1 to " + std::to_string(max));
    }
    return value;
}

} // namespace

std::vector<int> parseNumberList(std::string_view text, int max, std::string_view option) {
    std::vector<int> numbers;
    if (text == "none") return numbers;
    size_t begin = 0;
    // begin may equal the size: that pass sees an empty entry, so "5," and an empty text are
    // refused. For "1-5,40" begin goes 0, 4, 7 and the loop ends.
    while (begin <= text.size()) {
        const size_t comma = std::min(text.find(',', begin), text.size());
        const std::string_view entry = text.substr(begin, comma - begin);
        const size_t dash = entry.find('-');
        const int first = parseNumber(entry.substr(0, dash), max, option, entry);
        const int last = dash == std::string_view::npos ? first : parseNumber(entry.substr(dash + 1), max, option, entry);
        if (last < first) throw PlanError(std::string(option) + ": the range " + quoted(entry) + " runs backwards");
        for (int n = first; n <= last; ++n) {
            // Overlapping ranges count as repeats too: "1-5,3" throws at the 3.
            if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) {
                throw PlanError(std::string(option) + ": " + std::to_string(n) + " is listed twice");
            }
            numbers.push_back(n);
        }
        begin = comma + 1;
    }
    return numbers;
}

// The endless flag and the record's mode come before the track count, so a boss level on two
// tracks is still "boss".
std::string levelKind(const game::LevelData& record, bool endless, size_t trackCount) {
    if (endless || record.gameMode == 2) return "endless";
    if (record.gameMode == 3) return "boss";
    if (record.gameMode == 1) return "slide";
    return trackCount > 1 ? "two-track" : "aim";
}

std::vector<LevelRun> planRuns(const ReportPlan& plan, const game::GameData& data, const eng::AssetRoot& assets) {
    if (plan.seeds < 1) throw PlanError("--seeds: at least one seed is needed");
    // Maps are shared by many levels: each is read once.
    std::map<std::string, size_t> tracksOfMap;
    auto trackCount = [&](const std::string& map) {
        auto found = tracksOfMap.find(map);
        if (found != tracksOfMap.end()) return found->second;
        // A map that fails to load counts as one track, and that 1 is remembered as well, so the
        // load is not tried again for the next level.
        size_t count = 1;
        try {
            count = game::TrackMapFile::load(assets, map).tracks.size();
        } catch (const std::exception&) {
            // The run itself says what is wrong with it.
        }
        tracksOfMap.emplace(map, count);
        return count;
    };

    std::vector<LevelRun> runs;
    auto add = [&](int number, bool endless, const std::vector<game::LevelData>& table) {
        if (number > static_cast<int>(table.size())) {
            throw PlanError(std::string(endless ? "--endless" : "--levels") + ": there is no " +
                            (endless ? "endless scene " : "level ") + std::to_string(number) + " in the table (it has " +
                            std::to_string(table.size()) + ")");
        }
        // The number must be 1 or more here, as parseNumberList ensures; number 1 is row 0.
        const game::LevelData& record = table[size_t(number - 1)];
        LevelRun run;
        run.level = number;
        run.endless = endless;
        run.scene = (endless ? std::string(game::EndlessLevelScene::kScenePrefix) : std::string("Level ")) +
                    std::to_string(number);
        run.map = endless ? game::EndlessLevelScene::mapName(record) : game::LevelScene::mapNameForLevel(number);
        run.kind = levelKind(record, endless, trackCount(run.map));
        // Only the seed differs between these copies: firstSeed 1 with 3 seeds gives 1, 2, 3. They
        // must stay adjacent, since summariseLevels and the runner's grouping compare neighbouring
        // scenes.
        for (int s = 0; s < plan.seeds; ++s) {
            run.seed = plan.firstSeed + s;
            runs.push_back(run);
        }
    };
    for (int n : plan.levels) add(n, false, data.levelData);
    for (int n : plan.endless) add(n, true, data.levelEndlessData);
    return runs;
}

} // namespace tools
