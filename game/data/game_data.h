// The game's configuration: every shipped balancing table (levels, tutorial level, endless
// scenes and steps, skills, sign-in, buffs, lucky wheel), read once at start-up into plain
// records that the rest of the game only reads. A table that cannot be read stops start-up
// with a TableError (or eng::AssetError) naming the file, line and column.
//
//   const LevelData& level = GameData::instance().levelData[n - 1];   // scene "Level n"
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/asset_root.h"
#include "game/data/awheel_odds_data.h"
#include "game/data/buff_data.h"
#include "game/data/endless_level_difficulty_data.h"
#include "game/data/level_data.h"
#include "game/data/sign_data.h"
#include "game/data/text_table.h"
#include "game/data/yangcheng_data.h"

namespace game {

class GameData {
public:
    // The singleton; the first call constructs it from the process's asset folder.
    static GameData& instance();
    static bool exists() { return instance_ != nullptr; }

    // Registers itself as the instance, then loads every table (from `root`).
    GameData();
    explicit GameData(eng::AssetRoot root);
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Loads (again) every table, in the order the tables depend on nothing of each other
    // but the game has always read them: tutorial level, levels, skills, endless scenes
    // and steps, sign-in, buffs, lucky wheel.
    void loadGameData();

    std::vector<LevelData> levelData;        // chapter levels: scene "Level n" is entry n - 1
    LevelData levelGuideData;                // the tutorial level, scene "Level 0"
    std::vector<LevelData> levelEndlessData; // endless scenes: "EndlessLevel n" is entry n - 1
    std::vector<EndlessLevelDifficultyData> endlessLevelDiffData;
    std::vector<YangchengData> yangchengData; // skills 0, 1, 2
    std::vector<SignData> signData;           // day 1 first
    std::vector<BuffData> buffData;

    static inline std::vector<AwheelOddsData> awheelOddsList; // one record
    static inline std::vector<int> awheelValue;               // amount per wheel slot
    static inline std::vector<int> awheelSlotAwradType;       // prize per slot: 0..5 a prop, 6 gold

    static constexpr int kWheelSlots = 10;
    static constexpr int kSkillCount = 3;
    // The fastest a chain rolls, in samples per physics step: the opening rush.
    static constexpr float kMaxChainSpeed = 2.f;
    static constexpr int kLastGameMode = 3; // the boss level

    // Tests: drops the instance and empties the wheel tables.
    static void resetStatics();

    // One record of the level layout; the tutorial level has no game-mode column. Speeds,
    // ball counts, colours and the level kind outside what the game plays throw TableError.
    static LevelData readLevel(const TextTable::Row& row, bool hasGameMode);

private:
    TextTable openTable(std::string_view name) const;
    void loadGuideLevel();
    void loadLevels();
    void loadSkills();
    void loadEndless();
    void loadSignIn();
    void loadBuffs();
    void loadWheel();

    eng::AssetRoot root_;

    static inline GameData* instance_ = nullptr;
    static inline std::unique_ptr<GameData> owned_;
};

} // namespace game
