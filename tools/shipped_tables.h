// The balancing tables shipped in assets/Datas, made from a few curves so that the numbers
// stay consistent with each other and can be re-tuned in one place. make_tables writes
// them; a test checks that the shipped files are exactly what this makes.
//
// Speeds are in samples per physics step on maps baked at 0.1 world units per sample
// (1 sample per step = 5 world units per second).
//
// Sections: formatting | run lengths and colours | chapter levels | tutorial level |
// endless scenes and steps | skills | sign-in | buffs | lucky wheel | all files.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace tools {

struct TableFile {
    std::string name; // relative to assets/Datas, e.g. "Awheels/awheelOdds.txt"
    std::string text;
};

namespace tables {

// ---- formatting ----

// Fixed decimals without trailing zeros ("0.055", "0.2", "12"), whatever the locale.
inline std::string num(double value, int decimals) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    std::string s(text, end);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

inline std::string num(int value) { return std::to_string(value); }

template <class T>
std::string list(const T& values) {
    std::string s;
    for (const auto& v : values) s += (s.empty() ? "" : ",") + num(v);
    return s;
}

inline std::string row(const std::vector<std::string>& cells) {
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) s += (i ? "\t" : "") + cells[i];
    return s + "\n";
}

inline double roundTo(double value, double step) { return std::round(value / step) * step; }

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

// ---- run lengths and colours ----

// Run-length weights (percent of runs 1..7 balls long) from easy (long runs, many natural
// matches; mean 3.3 balls) to hard (short runs; mean 2.3 balls), always adding up to 100.
inline std::array<int, 7> runLengths(double difficulty) {
    constexpr std::array<double, 7> easy{5, 20, 35, 25, 10, 5, 0};
    constexpr std::array<double, 7> hard{25, 40, 20, 10, 5, 0, 0};
    // Largest remainders: whole percents that add up to 100 and move smoothly with the grade.
    std::array<int, 7> weights{};
    std::array<double, 7> rest{};
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double exact = lerp(easy[i], hard[i], difficulty);
        weights[i] = static_cast<int>(std::floor(exact + 1e-9));
        rest[i] = exact - weights[i];
        sum += weights[i];
    }
    for (; sum < 100; ++sum) {
        const auto most = std::max_element(rest.begin(), rest.end());
        weights[static_cast<size_t>(most - rest.begin())] += 1;
        *most = -1.0;
    }
    return weights;
}

// `count` colours of a palette that turns one colour per chapter, so every realm has its own mix.
inline std::vector<int> colours(int count, int rotation) {
    std::vector<int> list;
    for (int j = 0; j < count; ++j) list.push_back((rotation + j) % 7);
    std::sort(list.begin(), list.end());
    return list;
}

// ---- chapter levels ----

constexpr int kChapters = 7;
constexpr int kLevelsPerChapter = 40;
constexpr int kLevels = kChapters * kLevelsPerChapter;
constexpr int kScorePerBall = 12; // the level HUD's points per matched ball

// Maps by the kind their files declare (assets/levels/map_N.json "kind"). Each list runs
// from short, open tracks for the first chapters' short chains to the long winding ones
// (tunnels, rims, spirals) whose length the long fast chains of the last chapters need;
// a chapter plays a window of its list. A test checks every id exists and fits its levels.
constexpr std::array<int, 14> kAimMaps{14, 6, 11, 15, 7, 8, 3, 10, 16, 9, 13, 1, 12, 4};
constexpr std::array<int, 7> kSlideMaps{21, 18, 19, 20, 2, 17, 22};
constexpr std::array<int, 5> kTwinMaps{25, 23, 26, 5, 24};
constexpr std::array<int, 4> kBossMaps{30, 28, 29, 27};

inline bool isTwinMap(int map) { return std::find(kTwinMaps.begin(), kTwinMaps.end(), map) != kTwinMaps.end(); }

// What each level of a block of ten plays: the tenth is the boss; the first block of the
// game has no two-track level yet.
enum class Slot { Aim, Slide, Twin, Boss };
constexpr std::array<Slot, 10> kFirstBlockSlots{Slot::Aim, Slot::Aim, Slot::Slide, Slot::Aim, Slot::Aim,
                                                Slot::Aim, Slot::Slide, Slot::Aim, Slot::Aim, Slot::Boss};
constexpr std::array<Slot, 10> kBlockSlots{Slot::Aim, Slot::Aim, Slot::Slide, Slot::Aim, Slot::Twin,
                                           Slot::Aim, Slot::Slide, Slot::Aim, Slot::Aim, Slot::Boss};

// The `count` maps of `list` a chapter draws from: a window that slides from the list's
// start in the first chapter to its end in the last.
template <size_t N>
int chapterMap(const std::array<int, N>& list, int chapter, int count, int turn) {
    const int windowSize = std::min<int>(count, static_cast<int>(N));
    const int first = static_cast<int>(std::lround(double(chapter) * (int(N) - windowSize) / (kChapters - 1)));
    return list[static_cast<size_t>(first + turn % windowSize)];
}

// The map of chapter level n (0-based) and whether it is a slide or boss level follow
// from its slot; the first level is the spiral the tutorial was played on.
inline int levelMap(int n, Slot slot) {
    const int chapter = n / kLevelsPerChapter;
    const int inChapter = n % kLevelsPerChapter;
    const int block = inChapter / 10;
    const int slotIndex = inChapter % 10;
    if (n == 0) return 1;
    // The how-many-th level of its kind in the chapter, so neighbours differ.
    int turn = 0;
    const auto& slots = n < 10 ? kFirstBlockSlots : kBlockSlots;
    for (int i = 0; i < slotIndex; ++i) turn += slots[size_t(i)] == slot;
    switch (slot) {
    case Slot::Slide: return chapterMap(kSlideMaps, chapter, 4, 2 * block + turn);
    case Slot::Twin: return chapterMap(kTwinMaps, chapter, 3, block + turn);
    case Slot::Boss: return chapterMap(kBossMaps, chapter, 4, block + chapter);
    case Slot::Aim: break;
    }
    return chapterMap(kAimMaps, chapter, 5, 6 * block + turn);
}

// The values one level line is written from.
struct LevelLine {
    int levelId = 0;
    std::vector<int> colours1, colours2;
    int difficulty = 1;
    int map = 1;
    int reward = 0;
    int star1 = 0, star2 = 0, star3 = 0;
    int ballNum = 0;
    int slowdownShare = 0; // percent of the track at its end
    std::array<int, 7> runs{};
    double baseSpeed = 0, endSpeed = 0;
    int startBalls = 0;
    double pushSpeed = 0, pushProgress = 0;
    int gameMode = 0;
};

inline std::vector<std::string> levelCells(const LevelLine& l, bool withGameMode) {
    std::vector<std::string> cells{num(l.levelId), list(l.colours1) + "-" + list(l.colours2), num(l.difficulty),
                                   num(l.map), num(l.reward), num(l.star1), num(l.star2), num(l.star3),
                                   num(l.ballNum), num(l.slowdownShare)};
    for (int w : l.runs) cells.push_back(num(w));
    cells.insert(cells.end(), {num(l.baseSpeed, 3), num(l.endSpeed, 3), num(l.startBalls), num(l.pushSpeed, 2),
                               num(l.pushProgress, 2)});
    if (withGameMode) cells.push_back(num(l.gameMode));
    return cells;
}

inline std::string levelHeader(bool withGameMode) {
    std::vector<std::string> cells{"levelId", "colours1-colours2", "levelDifficulty", "levelMiniMapID", "reward",
                                   "star1", "star2", "star3", "ballNum", "slowdownShare"};
    for (int i = 1; i <= 7; ++i) cells.push_back("run" + std::to_string(i));
    cells.insert(cells.end(), {"BaseSpeed", "EndSpeed", "StartBalls", "starPushSpeed", "starProgressPer"});
    if (withGameMode) cells.push_back("gameMode");
    return row(cells);
}

// Stars from the balls a level has: clearing them all scores about one ball's points each,
// which must always earn a star; the second and third need combos and an early finish
// (the win bonus pays one ball's points per ball spacing of track left).
inline void setStars(LevelLine& l, int totalBalls) {
    const double clear = kScorePerBall * totalBalls;
    l.star1 = static_cast<int>(roundTo(0.9 * clear, 10));
    l.star2 = static_cast<int>(roundTo(1.4 * clear, 10));
    l.star3 = static_cast<int>(roundTo(1.9 * clear, 10));
}

inline LevelLine chapterLevel(int n) {
    const int chapter = n / kLevelsPerChapter;
    const int inChapter = n % kLevelsPerChapter;
    const int block = inChapter / 10;
    const int slot = inChapter % 10;
    const bool boss = slot == 9;
    // One smooth rise over the whole game: every level a little harder than the one before.
    const double d = static_cast<double>(n) / (kLevels - 1);

    LevelLine l;
    l.levelId = n + 1;
    l.difficulty = 1 + static_cast<int>(d * 9.999);
    const Slot kind = (n < 10 ? kFirstBlockSlots : kBlockSlots)[static_cast<size_t>(slot)];
    l.map = levelMap(n, kind);
    const bool twoTracks = kind == Slot::Twin;

    // Five colours at most: with a sixth the runs grow so short that a chain is cleared by
    // luck. A new colour comes in the middle of a chapter, not with the step to the next one;
    // two chains crossing each other's shots take it one step later.
    const int colourCount = std::max(3, (n < 140 ? 3 : n < 220 ? 4 : 5) - (twoTracks ? 1 : 0));
    l.colours1 = colours(colourCount, chapter);
    l.colours2 = l.colours1;

    // Two chains share the player's attention, and a boss chain never ends: both run
    // fewer and slower balls than a single chain of the same grade.
    const double ballScale = twoTracks ? 0.5 : 1.0;
    const double speedScale = twoTracks ? 0.8 : boss ? 0.85 : 1.0;
    l.ballNum = static_cast<int>(roundTo((36 + 50 * d) * ballScale, 2));
    l.baseSpeed = roundTo((0.042 + 0.04 * d) * speedScale, 0.001);
    l.endSpeed = roundTo(l.baseSpeed * 0.5, 0.001);
    // The opening rush: a few balls over the track's first sixth. More would bring the
    // head of the chain near the hole of a short track before the first shot.
    l.startBalls = std::min(l.ballNum, static_cast<int>(std::lround(8 + 2 * d)));
    l.pushSpeed = roundTo(0.15 + 0.03 * d, 0.01);
    l.pushProgress = roundTo(0.15 + 0.03 * d, 0.01);
    l.slowdownShare = static_cast<int>(std::lround(15 - 6 * d));
    l.runs = runLengths(d);

    // Mode 1 slides under the touch, on maps laid out in bands above the cannon; a boss
    // level plays the same way. Mode 2 never ends, so no chapter level uses it.
    l.gameMode = boss ? 3 : kind == Slot::Slide ? 1 : 0;

    const int normalReward = 30 + 10 * chapter + 2 * block;
    l.reward = boss ? 2 * normalReward + 20 : normalReward + (twoTracks ? 10 : 0);
    setStars(l, l.ballNum * (twoTracks ? 2 : 1));
    return l;
}

inline std::string levelTable() {
    std::string text = levelHeader(true);
    for (int n = 0; n < kLevels; ++n) text += row(levelCells(chapterLevel(n), true));
    return text;
}

// ---- tutorial level ----

// Slow, three colours, few balls and long runs, so every step of the tutorial can be shown.
inline LevelLine tutorialLevel() {
    LevelLine l;
    l.levelId = 0;
    l.colours1 = {0, 1, 2};
    l.colours2 = l.colours1;
    l.difficulty = 1;
    l.map = 1;
    l.reward = 20;
    l.ballNum = 24;
    l.slowdownShare = 20;
    l.runs = {0, 10, 40, 30, 20, 0, 0};
    l.baseSpeed = 0.04;
    l.endSpeed = 0.02;
    l.startBalls = 8;
    l.pushSpeed = 0.15;
    l.pushProgress = 0.15;
    setStars(l, l.ballNum);
    return l;
}

inline std::string tutorialTable() { return levelHeader(false) + row(levelCells(tutorialLevel(), false)); }

// ---- endless scenes and steps ----

constexpr int kEndlessScenes = 8;
// Total endless stars that open each scene; each stays reachable with five stars from
// every scene before it.
constexpr std::array<int, kEndlessScenes> kEndlessUnlockStars{0, 3, 7, 11, 16, 21, 26, 31};
// Aiming and two-track maps: an endless chain is aimed at.
constexpr std::array<int, kEndlessScenes> kEndlessMaps{1, 9, 3, 4, 5, 12, 13, 25};

inline LevelLine endlessScene(int s) {
    const double d = static_cast<double>(s) / (kEndlessScenes - 1);
    LevelLine l;
    l.levelId = s + 1;
    l.difficulty = kEndlessUnlockStars[static_cast<size_t>(s)];
    l.map = kEndlessMaps[static_cast<size_t>(s)];
    l.colours1 = colours(4 + s / 3, s);
    l.colours2 = l.colours1;
    l.reward = 0; // endless gold comes from the stars of the run
    l.star1 = 2500;
    l.star2 = 5000;
    l.star3 = 7500;
    l.ballNum = 60;
    l.slowdownShare = 12;
    l.runs = runLengths(0.3 + 0.4 * d);
    l.baseSpeed = roundTo((0.06 + 0.02 * d) * (isTwinMap(l.map) ? 0.9 : 1.0), 0.001);
    l.endSpeed = roundTo(l.baseSpeed * 0.5, 0.001);
    l.startBalls = 16;
    l.pushSpeed = 0.25;
    l.pushProgress = 0.25;
    l.gameMode = 2; // the chain is generated without end
    return l;
}

inline std::string endlessTable() {
    std::string text = levelHeader(true);
    for (int s = 0; s < kEndlessScenes; ++s) text += row(levelCells(endlessScene(s), true));
    return text;
}

constexpr std::array<int, 10> kEndlessStepScores{0, 1000, 2500, 4000, 6000, 8000, 10000, 12500, 15000, 20000};

inline std::string endlessStepTable() {
    std::string text = row({"colours1-colours2", "run1", "run2", "run3", "run4", "run5", "run6", "run7", "score",
                            "baseSpeed"});
    for (size_t s = 0; s < kEndlessStepScores.size(); ++s) {
        const double d = static_cast<double>(s) / (kEndlessStepScores.size() - 1);
        const int colourCount = 3 + static_cast<int>(s) * 4 / 10; // 3, 3, 3, 4, 4, 5, 5, 5, 6, 6
        const std::vector<int> c = colours(colourCount, 0);
        std::vector<std::string> cells{list(c) + "-" + list(c)};
        for (int w : runLengths(d)) cells.push_back(num(w));
        cells.push_back(num(kEndlessStepScores[s]));
        cells.push_back(num(roundTo(0.05 + 0.063 * d, 0.001), 3));
        text += row(cells);
    }
    return text;
}

// ---- skills ----

// Skill levels 0 to 10: 0 shot speed +3% a level, 1 score +5% a level, 2 chain speed -2% a
// level. The price is that of the next level; the last level has none.
inline std::string skillTable() {
    constexpr std::array<int, 11> prices{200, 300, 450, 650, 900, 1200, 1600, 2100, 2700, 3400, 0};
    std::string text = row({"additionPer0", "price0", "additionPer1", "price1", "additionPer2", "price2"});
    for (int level = 0; level < 11; ++level) {
        const int price = prices[static_cast<size_t>(level)];
        text += row({num(3 * level), num(price), num(5 * level), num(price), num(2 * level), num(price)});
    }
    return text;
}

// ---- sign-in ----

// Fifteen days; days 5, 10 and 15 are the big ones. Kind -1 is gold, 0..5 a prop.
inline std::string signTable() {
    struct Day {
        std::vector<int> kinds, amounts;
    };
    const std::vector<Day> days{
        {{-1}, {50}},          {{0}, {1}},           {{-1}, {80}},          {{3}, {1}},
        {{-1, 4}, {200, 2}},   {{-1}, {100}},        {{1}, {1}},            {{-1}, {120}},
        {{5}, {1}},            {{-1, 2, 3}, {300, 2, 2}}, {{-1}, {150}},    {{4}, {2}},
        {{-1}, {180}},         {{0, 1}, {1, 1}},     {{-1, 0, 2, 5}, {500, 2, 2, 2}},
    };
    std::string text = row({"day", "resType", "resNum"});
    for (size_t i = 0; i < days.size(); ++i) text += row({num(static_cast<int>(i) + 1), list(days[i].kinds), list(days[i].amounts)});
    return text;
}

// ---- buffs ----

inline std::string buffTable() {
    return row({"id", "name", "unlockLevel"}) + row({"0", "slow", "1"}) + row({"1", "multicolour", "5"}) +
           row({"2", "lightning", "12"}) + row({"3", "coin", "20"});
}

// ---- lucky wheel ----

struct WheelSlot {
    int kind;   // 0..5 a prop, 6 gold
    int amount;
    int odds;   // percent
};

constexpr std::array<WheelSlot, 10> kWheel{{
    {6, 20, 20}, {0, 1, 10}, {6, 50, 15}, {1, 1, 10}, {6, 100, 8},
    {2, 1, 10},  {6, 300, 2}, {3, 1, 9},  {4, 1, 8},  {5, 2, 8},
}};

inline std::string wheelOddsTable() {
    std::vector<std::string> header, odds;
    for (size_t i = 0; i < kWheel.size(); ++i) {
        header.push_back("slot" + std::to_string(i));
        odds.push_back(num(kWheel[i].odds));
    }
    return row(header) + row(odds);
}

inline std::string wheelValueTable() {
    std::string text = row({"kind", "amount"});
    for (const WheelSlot& slot : kWheel) text += row({num(slot.kind), num(slot.amount)});
    return text;
}

} // namespace tables

// ---- all files ----

inline std::vector<TableFile> makeShippedTables() {
    using namespace tables;
    return {
        {"LevelData.txt", levelTable()},
        {"level0.txt", tutorialTable()},
        {"EndlessLevelData.txt", endlessTable()},
        {"EndlessLevelDiffData.txt", endlessStepTable()},
        {"YangchengData.txt", skillTable()},
        {"SignData.txt", signTable()},
        {"BuffData.txt", buffTable()},
        {"Awheels/awheelOdds.txt", wheelOddsTable()},
        {"Awheels/awheelValue.txt", wheelValueTable()},
    };
}

} // namespace tools
