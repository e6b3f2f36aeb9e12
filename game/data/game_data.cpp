/*
 * Turns text tables from the asset folder into plain records and refuses values the game could not
 * play. Construction registers the object as the instance and then runs the loaders; each opens
 * its table through openTable and reads cells by column number, so the code and the table layout
 * must change together. Chapter, endless and tutorial levels share readLevel. Loaders that fill a
 * list empty it first, so loadGameData can run again without doubling records. The wheel lists are
 * static and outlive the object, while the other records belong to it.
 */
#include "game/data/game_data.h"

#include <sstream>

#include "engine/assets/text_assets.h"
#include "game/chain/ball_color.h"

namespace game {

namespace {

// A stream drops trailing zeros, so 2.5 appears as 2.5 in a message where std::to_string would
// give 2.500000.
std::string shown(float number) {
    std::ostringstream out;
    out << number;
    return out.str();
}

// Both ends are allowed: 0 and 2 pass, while 2.5 fails as outside 0 to 2 samples per step.
float readSpeed(const TextTable::Row& row, size_t column, std::string_view field) {
    const float speed = row.number(column, field);
    if (speed < 0.f || speed > GameData::kMaxChainSpeed) {
        row.fail(column, field, shown(speed) + " is outside 0 to " + shown(GameData::kMaxChainSpeed) + " samples per step");
    }
    return speed;
}

int readCount(const TextTable::Row& row, size_t column, std::string_view field) {
    const int count = row.integer(column, field);
    if (count < 0) row.fail(column, field, std::to_string(count) + " is below 0");
    return count;
}

// An empty list passes. The highest valid colour is kOrdinaryColorCount - 1, and the message names
// the first colour found out of range.
void checkColours(const TextTable::Row& row, size_t column, std::string_view field, const std::vector<int>& colours) {
    for (int colour : colours) {
        if (colour < 0 || colour >= kOrdinaryColorCount) {
            row.fail(column, field, "colour " + std::to_string(colour) + " is none of 0 to " +
                                        std::to_string(kOrdinaryColorCount - 1));
        }
    }
}

// The game indexes the first record of these tables.
void requireRecords(const TextTable& table) {
    if (table.rowCount() == 0) throw TableError(table.origin() + ": has no record line after the header");
}

} // namespace

GameData& GameData::instance() {
    // The constructor itself sets instance_, so an object built elsewhere is returned here and no
    // second one is made.
    if (!instance_) owned_ = std::make_unique<GameData>();
    return *instance_;
}

GameData::GameData() : GameData(eng::AssetRoot::processDefault()) {}

GameData::GameData(eng::AssetRoot root) : root_(std::move(root)) {
    // Set before loading, so a call to instance() during the load finds this object instead of
    // starting a second construction.
    instance_ = this;
    try {
        loadGameData();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the pointer must
        // be withdrawn here or it would dangle.
        instance_ = nullptr;
        throw;
    }
}

GameData::~GameData() {
    // A newer object may have taken over the registration, and destroying an older one must not
    // undo that.
    if (instance_ == this) instance_ = nullptr;
}

void GameData::resetStatics() {
    owned_.reset();
    // Resetting owned_ destroys only an object that instance() built; this line also unregisters
    // one that other code owns.
    instance_ = nullptr;
    awheelOddsList.clear();
    awheelValue.clear();
    awheelSlotAwradType.clear();
}

void GameData::loadGameData() {
    loadGuideLevel();
    loadLevels();
    loadSkills();
    loadEndless();
    loadSignIn();
    loadBuffs();
    loadWheel();
}

TextTable GameData::openTable(std::string_view name) const {
    const std::string asset = "Datas/" + std::string(name);
    return TextTable(eng::loadTextAsset(root_, asset), root_.file(asset, ".txt").string());
}

// Columns are fixed positions from 0 to 22. A slow-down share of 20 is stored as 0.8, the point of
// the track where that zone begins.
LevelData GameData::readLevel(const TextTable::Row& row, bool hasGameMode) {
    LevelData level;
    level.levelId = row.integer(0, "levelId");
    auto [colours1, colours2] = row.integerListPair(1, "levelColorList1-levelColorList2");
    checkColours(row, 1, "levelColorList1-levelColorList2", colours1);
    checkColours(row, 1, "levelColorList1-levelColorList2", colours2);
    level.levelColorList1 = std::move(colours1);
    level.levelColorList2 = std::move(colours2);
    level.levelDifficulty = row.integer(2, "levelDifficulty");
    level.levelMiniMapID = row.integer(3, "levelMiniMapID");
    level.reward = row.integer(4, "reward");
    level.star1 = row.integer(5, "star1");
    level.star2 = row.integer(6, "star2");
    level.star3 = row.integer(7, "star3");
    level.ballNum = readCount(row, 8, "ballNum");
    // The table gives the slow-down zone as the last v percent of the track.
    level.slowdownProgressPer = (100.f - row.number(9, "slow-down share")) / 100.f;
    // Columns 10 to 16 belong to this array, since BaseSpeed follows at 17; another array size
    // would need new numbers for the columns after it.
    for (size_t i = 0; i < level.continueSameBallPer.size(); ++i) {
        level.continueSameBallPer[i] = row.integer(10 + i, "continueSameBallPer");
    }
    level.BaseSpeed = readSpeed(row, 17, "BaseSpeed");
    level.EndSpeed = readSpeed(row, 18, "EndSpeed");
    level.StartBalls = readCount(row, 19, "StartBalls");
    level.starPushSpeed = readSpeed(row, 20, "starPushSpeed");
    level.starProgressPer = row.number(21, "starProgressPer");
    // Without the column the kind is 0, which passes the check below, so a failure there always
    // points at a cell that was read.
    level.gameMode = hasGameMode ? row.integer(22, "gameMode") : 0;
    if (level.gameMode < 0 || level.gameMode > GameData::kLastGameMode) {
        row.fail(22, "gameMode", "level kind " + std::to_string(level.gameMode) + " is none of 0 to " +
                                     std::to_string(GameData::kLastGameMode));
    }
    return level;
}

void GameData::loadGuideLevel() {
    const TextTable table = openTable("level0");
    levelGuideData = readLevel(table.row(0), false);
}

void GameData::loadLevels() {
    levelData.clear();
    const TextTable table = openTable("LevelData");
    requireRecords(table);
    // Position decides the scene: record i serves "Level i + 1", whatever its levelId says.
    for (size_t i = 0; i < table.rowCount(); ++i) levelData.push_back(readLevel(table.row(i), true));
}

void GameData::loadSkills() {
    // The loop below only appends, so each load has to start from fresh records with empty lists.
    yangchengData.assign(kSkillCount, YangchengData{});
    const TextTable table = openTable("YangchengData");
    for (size_t i = 0; i < table.rowCount(); ++i) {
        const TextTable::Row& row = table.row(i);
        for (size_t skill = 0; skill < static_cast<size_t>(kSkillCount); ++skill) {
            // Each skill takes two neighbouring columns: skill 0 reads 0 and 1, skill 1 reads 2
            // and 3, skill 2 reads 4 and 5. Row i gives entry i of both lists.
            yangchengData[skill].additionPer.push_back(row.number(2 * skill, "additionPer"));
            yangchengData[skill].price.push_back(row.integer(2 * skill + 1, "price"));
        }
    }
}

void GameData::loadEndless() {
    levelEndlessData.clear();
    const TextTable scenes = openTable("EndlessLevelData");
    requireRecords(scenes);
    for (size_t i = 0; i < scenes.rowCount(); ++i) levelEndlessData.push_back(readLevel(scenes.row(i), true));

    endlessLevelDiffData.clear();
    const TextTable steps = openTable("EndlessLevelDiffData");
    requireRecords(steps);
    // Steps have a layout of their own, so readLevel does not fit: colours in column 0, the array
    // from column 1, then score and speed.
    for (size_t i = 0; i < steps.rowCount(); ++i) {
        const TextTable::Row& row = steps.row(i);
        EndlessLevelDifficultyData step;
        auto [colours1, colours2] = row.integerListPair(0, "levelColorList1-levelColorList2");
        checkColours(row, 0, "levelColorList1-levelColorList2", colours1);
        checkColours(row, 0, "levelColorList1-levelColorList2", colours2);
        step.levelColorList1 = std::move(colours1);
        step.levelColorList2 = std::move(colours2);
        for (size_t k = 0; k < step.continueSameBallPer.size(); ++k) {
            step.continueSameBallPer[k] = row.integer(1 + k, "continueSameBallPer");
        }
        step.score = row.integer(8, "score");
        step.baseSpeed = readSpeed(row, 9, "baseSpeed");
        endlessLevelDiffData.push_back(std::move(step));
    }
}

void GameData::loadSignIn() {
    signData.clear();
    const TextTable table = openTable("SignData");
    for (size_t i = 0; i < table.rowCount(); ++i) {
        const TextTable::Row& row = table.row(i);
        SignData day;
        day.resType = row.integerList(1, "resType");
        day.resNum = row.integerList(2, "resNum");
        // Too few amounts would leave a reward kind without one, so loading stops; with two kinds
        // and three amounts the third amount is cut off below.
        if (day.resNum.size() < day.resType.size()) {
            row.fail(2, "resNum", "has " + std::to_string(day.resNum.size()) + " amounts for " +
                                      std::to_string(day.resType.size()) + " reward kinds");
        }
        day.resNum.resize(day.resType.size()); // amounts beyond the kinds are not used
        signData.push_back(std::move(day));
    }
}

void GameData::loadBuffs() {
    buffData.clear();
    const TextTable table = openTable("BuffData");
    for (size_t i = 0; i < table.rowCount(); ++i) {
        const TextTable::Row& row = table.row(i);
        // Column 1 of the table is not read.
        buffData.push_back(BuffData{row.integer(0, "id"), row.integer(2, "unlockLevel")});
    }
}

void GameData::loadWheel() {
    awheelOddsList.clear();
    const TextTable odds = openTable("Awheels/awheelOdds");
    AwheelOddsData record;
    // Only the first record is used, with one cell per entry of the odds array.
    for (size_t i = 0; i < record.odds.size(); ++i) record.odds[i] = odds.row(0).integer(i, "odds");
    awheelOddsList.push_back(record);

    // Both lists are emptied before the count check, so a table refused there does not leave slots
    // of an earlier load behind.
    awheelValue.clear();
    awheelSlotAwradType.clear();
    const TextTable slots = openTable("Awheels/awheelValue");
    // The wheel screen draws exactly ten slots; any other count is a packaging fault.
    if (slots.rowCount() != static_cast<size_t>(kWheelSlots)) {
        throw TableError(slots.origin() + ": the wheel has " + std::to_string(kWheelSlots) + " slots, the table has " +
                         std::to_string(slots.rowCount()) + " record lines");
    }
    for (size_t i = 0; i < slots.rowCount(); ++i) {
        // Entry i of both lists describes slot i, so they must be filled together and in row
        // order.
        awheelSlotAwradType.push_back(slots.row(i).integer(0, "prize kind"));
        awheelValue.push_back(slots.row(i).integer(1, "amount"));
    }
}

} // namespace game
