/*
 * Loads the player's saved progress from the key-value store into GameBean's members and writes it
 * back in groups of keys. The first instance() call builds the object, which fills the level list
 * from the level table and then runs readGameSave. Values go through the readStored helpers, which
 * replace one that does not fit with a default and set its text aside under a second key. Other
 * code changes the members directly or through the add functions, and a change is stored once a
 * save function covering its group commits. The write functions hold the key lists that single
 * saves and SaveBatch share, so a new key must be added both there and in readGameSave.
 */
#include "game/data/game_bean.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/device/system_language.h"
#include "game/data/game_bean_save.h"
#include "game/data/game_data.h"
#include "game/data/save_keeper.h"

namespace game {

namespace {

// Asked of the current engine on each call, so nothing here holds on to the store of an earlier
// engine.
eng::KeyValueStore& store() { return eng::Engine::current().store(); }

// indexed("skillLv", 2) gives "skillLv2". The position is part of the stored key, so reordering an
// array would hand each element another one's saved value.
std::string indexed(std::string_view key, size_t index) { return std::string(key) + std::to_string(index); }

// Accepts whole JSON numbers that fit an int; 3.0 is a float to the JSON library and is refused.
// On false, out keeps its old value, which readLevelBean's caller relies on for the id.
bool readInt(const nlohmann::json& value, int& out) {
    // Unsigned values need their own branch: is_number_integer is true for them too, and
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range test below.
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (!value.is_number_integer()) return false;
    const auto v = value.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// The stored level results. A text that is not a JSON array is unusable as a whole; in
// one that is, each entry that does not read comes back unplayed and the rest are kept.
struct ParsedLevels {
    // Holds one bean for each stored entry in the stored order, damaged ones included, so a
    // position still matches the level table.
    std::vector<LevelBean> levels;
    std::string problem;       // why the text is unusable, or what its damaged entries lack
    // Set as soon as the text proves to be an array, even when every entry in it is damaged.
    bool usable = false;
    // Counts all damaged entries, while problem spells out the first three.
    size_t damagedEntries = 0;
};

// Why one stored entry does not read, or nothing when it reads into bean.
std::optional<std::string> readLevelBean(const nlohmann::json& entry, LevelBean& bean) {
    if (!entry.is_object()) return "is not an object";
    // The contains test has to come first: operator[] on a const JSON object with a missing key is
    // undefined behaviour. The id is read before the other members, so a bean that fails later
    // still carries it.
    if (!entry.contains("levelId") || !readInt(entry["levelId"], bean.levelId)) return "has no whole-number \"levelId\"";
    // readInt stores the number before its range is tested, so a stored 7 is already in bean when
    // the entry is refused. The caller must replace the bean on failure, not use it.
    if (!entry.contains("levelStar") || !readInt(entry["levelStar"], bean.levelStar) || bean.levelStar < 0 ||
        bean.levelStar > 3) {
        return "has no \"levelStar\" from 0 to 3";
    }
    // Only a JSON true or false passes; 0 and 1 count as damaged.
    if (!entry.contains("isGetKey") || !entry["isGetKey"].is_boolean()) return "has no true/false \"isGetKey\"";
    bean.isGetKey = entry["isGetKey"].get<bool>();
    // Older saves carried a "scores" member; it is simply not read.
    return std::nullopt;
}

ParsedLevels parseLevelBeans(std::string_view text, const std::vector<LevelData>& table) {
    constexpr size_t kNamedProblems = 3; // the log names the first few damaged entries
    ParsedLevels parsed;
    // With the last argument false the parser does not throw on broken text but returns a
    // discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        parsed.problem = "not JSON";
        return parsed;
    }
    if (!json.is_array()) {
        parsed.problem = "not a JSON array";
        return parsed;
    }
    parsed.usable = true;
    for (size_t i = 0; i < json.size(); ++i) {
        LevelBean bean;
        if (const auto problem = readLevelBean(json[i], bean)) {
            // The level stays where it is in the list, unplayed; past the table its own id
            // is kept when it reads.
            const int storedId = bean.levelId;
            // With a table of 50 levels, a damaged entry 3 takes the id of table[3], while a
            // damaged entry 60 keeps its stored id, or LevelBean's default id if that did not
            // read. The fresh bean also drops any star count read halfway.
            bean = LevelBean{i < table.size() ? table[i].levelId : storedId, 0, false};
            // With five damaged entries the text names the first three and then ends in "2 more
            // damaged entries", which keeps the log line short for a badly damaged save.
            if (parsed.damagedEntries < kNamedProblems) {
                if (!parsed.problem.empty()) parsed.problem += "; ";
                parsed.problem += "entry " + std::to_string(i) + " " + *problem;
            }
            ++parsed.damagedEntries;
        }
        // Damaged entries are added as well; skipping one would shift each later result onto the
        // wrong level.
        parsed.levels.push_back(bean);
    }
    if (parsed.damagedEntries > kNamedProblems) {
        parsed.problem += "; " + std::to_string(parsed.damagedEntries - kNamedProblems) + " more damaged entries";
    }
    if (parsed.damagedEntries > 0) parsed.problem += " (those levels come back unplayed, the others are kept)";
    return parsed;
}

// std::clamp requires range.min to be no greater than range.max.
int clampTo(int value, CountRange range) { return std::clamp(value, range.min, range.max); }

// Shortens only what the log quotes: 60 bytes are shown whole, 61 are cut to 60 plus "...". The
// full text goes into the copy that reportDamaged keeps.
std::string excerpt(std::string_view text) {
    constexpr size_t kShown = 60;
    if (text.size() <= kShown) return std::string(text);
    return std::string(text.substr(0, kShown)) + "...";
}

} // namespace

// ---- statics and instance ----

void GameBean::resetStatics() {
    // With the instance gone, the next instance() call builds a new one and loads from the store
    // again.
    instance_.reset();
    state_ = GameBeanState{};
    SaveKeeper::resetStatics();
    GameData::resetStatics();
}

GameBean& GameBean::instance() {
    // instance_ stays empty until the constructor, and with it the whole load, has finished. Code
    // reached from readGameSave must not call instance(), or it would start a second load inside
    // the first. If loading throws, the next call tries again.
    if (!instance_) instance_.reset(new GameBean());
    return *instance_;
}

GameBean::GameBean() {
    // Must run before the load: when no usable level text is stored, loadLevel leaves this
    // unplayed list in place.
    init();
    readGameSave();
}

void GameBean::init() {
    levelBeanList.clear();
    for (const LevelData& level : GameData::instance().levelData) levelBeanList.push_back(LevelBean{level.levelId, 0, false});
}

// ---- loading ----

void GameBean::reportDamaged(std::string_view key, std::string_view text, std::string_view problem) {
    // The original text is kept under, for example, "playerGolds_damaged". Nothing is written to
    // the key itself here; the caller returns a default, and the next save of that key overwrites
    // the damaged value.
    const std::string aside = std::string(key) + "_damaged";
    // The first copy kept is never replaced, so a later damage (or a default saved over
    // the key) cannot take the original away.
    const bool keptBefore = store().hasKey(aside);
    eng::Engine::current().log().error("Saved value \"" + std::string(key) + "\" is damaged (" + std::string(problem) +
                                       ": \"" + excerpt(text) + "\"); the game goes on with its default. The stored value "
                                       "stays until the next save, and " +
                                       (keptBefore ? "an earlier copy stays" : "a copy is kept") + " under \"" + aside + "\".");
    if (!keptBefore) store().setString(aside, text);
    // keptDamagedKeys covers a single load and tells readGameSave whether "latestSeenTime" was
    // damaged. damagedKeys goes on after the load and holds a key once, however often it is
    // reported.
    if (state_.loading) state_.keptDamagedKeys.emplace_back(key);
    if (std::find(state_.damagedKeys.begin(), state_.damagedKeys.end(), key) == state_.damagedKeys.end()) {
        state_.damagedKeys.emplace_back(key);
    }
}

std::optional<std::string> GameBean::readStoredText(std::string_view key, std::string_view def, std::string_view expected) {
    // There are three outcomes: the stored text, def when nothing is stored, and nullopt when the
    // value has another type. In the last case the damage is already reported, so callers must not
    // report it again.
    if (std::optional<std::string> text = store().findString(key)) return text;
    if (auto stored = store().readStoredText(key)) {
        reportDamaged(key, stored->text, "stored as " + stored->kind + ", not " + std::string(expected));
        return std::nullopt;
    }
    return std::string(def);
}

eng::DateTime GameBean::readTime(std::string_view key) {
    const std::optional<std::string> text = readStoredText(key, "0", "a tick count");
    // Both kinds of damage, a wrong type here and unreadable text below, end in a default
    // DateTime.
    if (!text) return eng::DateTime{};
    if (auto time = eng::DateTime::parseTickText(*text)) return *time;
    reportDamaged(key, *text, "not a tick count");
    return eng::DateTime{};
}

int GameBean::readStoredInt(std::string_view key, int def, CountRange range) {
    if (std::optional<int> value = store().findInt(key)) {
        // A value outside the range is replaced by def and not moved to the nearest bound. def
        // itself is not checked, so a default such as -1 can serve as a mark for "nothing stored".
        if (*value >= range.min && *value <= range.max) return *value;
        reportDamaged(key, std::to_string(*value), "outside " + std::to_string(range.min) + " to " + std::to_string(range.max));
        return def;
    }
    // findInt found no int, yet something is stored: either a whole number beyond int or a value
    // of another type. The kind decides which of the two the log names.
    if (auto stored = store().readStoredText(key)) {
        reportDamaged(key, stored->text,
                      stored->kind == "whole number" ? std::string("a whole number too large for its field")
                                                     : "stored as " + stored->kind + ", not a whole number");
    }
    return def;
}

float GameBean::readStoredFloat(std::string_view key, float def) {
    if (std::optional<float> value = store().findFloat(key)) {
        // Infinity passes the comparison with 0, so isfinite is needed to stop it. A stored -2.5
        // is reported and def is used.
        if (std::isfinite(*value) && *value >= 0.f) return *value;
        reportDamaged(key, store().readStoredText(key)->text, "not a finite amount of at least 0");
        return def;
    }
    if (auto stored = store().readStoredText(key)) {
        reportDamaged(key, stored->text,
                      stored->kind == "number" ? std::string("a number too large for its field")
                                               : "stored as " + stored->kind + ", not a number");
    }
    return def;
}

int GameBean::addCount(int count, int value, CountRange range) {
    // Adding in long long avoids int overflow: 2147483647 + 1 becomes 2147483648 and is then cut
    // to range.max. A negative value larger than the count stops at range.min and is not refused,
    // so callers must check beforehand that the player can pay.
    const long long sum = static_cast<long long>(count) + value;
    return static_cast<int>(std::clamp<long long>(sum, range.min, range.max));
}

void GameBean::readGameSave() {
    const GameData& data = GameData::instance();
    // Makes reportDamaged note keys in keptDamagedKeys. Each way out of this function has to clear
    // it again, including the catch block.
    state_.loading = true;
    state_.keptDamagedKeys.clear();
    try {
        // 1. Plain values.
        isSoundOn = readStoredInt("isSoundOn", 1, kSwitchRange);
        isMusicOn = readStoredInt("isMusicOn", 1, kSwitchRange);
        aimGuide = readStoredInt("aimGuide", 1, kSwitchRange);
        isFristInGame = readStoredInt("isFristInGame", 0, kSwitchRange);
        gameLanguage = readStoredInt("gameLanguage", 0, {0, kLanguageCount - 1});
        // The upper bound is the number of levels, one past the last index: with 50 levels a
        // stored 50 is accepted, so check the value before indexing the table with it.
        currentLevelID = readStoredInt("currentLevelID", 0, {0, static_cast<int>(data.levelData.size())});
        playerLv = readStoredInt("playerLv", 0);
        playerExp = readStoredInt("playerExp", 0);
        // The 800 goes to a player with nothing stored and also stands in for a damaged amount.
        playerGolds = readStoredInt("playerGolds", 800, kGoldRange);
        playerGems = readStoredInt("playerGems", 0, kGoldRange);
        playerKeyNum = readStoredInt("playerKeyNum", 0, kCountRange);
        // totalPrice is stored under "useGems", here and in writePlayerData; both places must use
        // the same key.
        totalPrice = readStoredFloat("useGems", 0.f);
        // Read here too, so a cloud copy made before any purchase of this run carries it.
        playerPurchaseTotal = readStoredFloat("playerPurchaseTotal", 0.f);
        isVip = readStoredInt("isVip", 0, kSwitchRange);
        clickShopTodayCount = readStoredInt("clickShopTodayCount", 0, kCountRange);
        adsWatchValues = readStoredInt("adsWatchValues", 0, kCountRange);
        time_ad = readTime("time_ad");
        adsCdTime = readTime("adsCdTime");
        adsAwheelCdTime = readTime("adsAwheelCdTime");
        rate_playLevelCount = readStoredInt("rate_playLevelCount", -1);
        isRateGame = readStoredInt("isRateGame", 0, kSwitchRange);
        isShare = readStoredInt("isShare", 0, kSwitchRange);
        isAdState = readStoredInt("isAdState", 0, kSwitchRange);
        signDay = readStoredInt("signDay", 0, kSignDayRange);
        isSignToDay = readStoredInt("isSignToDay", 0, kSwitchRange);
        signTime = readTime("signTime");
        login3DayCount = readStoredInt("login3DayCount", 0, kCountRange);
        login3Day = readTime("login3Day");

        // 2. Skins: the first of each kind is owned and in use until another is chosen.
        for (size_t i = 0; i < skin_state_p.size(); ++i) skin_state_p[i] = readStoredInt(indexed("skin_state_p", i), 0, kSkinRange);
        for (size_t i = 0; i < skin_state_d.size(); ++i) skin_state_d[i] = readStoredInt(indexed("skin_state_d", i), 0, kSkinRange);
        // Only a 0 is raised to 2; any other stored state stays. This changes memory alone, and
        // the store follows when the skin state is next saved.
        if (skin_state_p[0] == 0) skin_state_p[0] = 2;
        if (skin_state_d[0] == 0) skin_state_d[0] = 2;

        // 3. Level results, endless progress, skills, wheel.
        loadLevel();
        // Sized by the table, so a table that has grown gives its new rows 0 stars.
        endlessStarCollect.assign(data.levelEndlessData.size(), 0);
        for (size_t i = 0; i < endlessStarCollect.size(); ++i) endlessStarCollect[i] = readStoredInt(indexed("endlessStarCollect", i), 0, kEndlessStarRange);
        endlessEnterTicket = readStoredInt("endlessEnterTicket", endlessEnterTicketMax, kCountRange);
        endlessGetEnterTicket = readStoredInt("endlessGetEnterTicket", endlessGetEnterTicketMax, kCountRange);
        skill_select_index = readStoredInt("skill_select_index", 0, {0, GameData::kSkillCount - 1});
        for (size_t i = 0; i < skillLv.size(); ++i) {
            // additionPer is indexed by skill level, so five entries allow levels 0 to 4, and a
            // stored 7 is reported and becomes 0. A skill with no table row, or with an empty
            // list, is held at 0. This keeps the level lookup in getSkillValue within the list.
            const int maxLevel = i < data.yangchengData.size() ? static_cast<int>(data.yangchengData[i].additionPer.size()) - 1 : 0;
            skillLv[i] = readStoredInt(indexed("skillLv", i), 0, {0, std::max(maxLevel, 0)});
        }
        awheelGetAwradsCount = readStoredInt("awheelGetAwradsCount", 0, kCountRange);
        adsAwheelFreeState = readStoredInt("adsAwheelFreeState", 0, kSwitchRange);
        awheelTime = readTime("awheelTime");

        // 4.
        loginGameTime = readTime("loginGameTime");
        dt_FreeBoxCd = readTime("dt_FreeBoxCd");

        // 5.
        dayChangePass();

        // 6.
        for (size_t i = 0; i < playerProp.size(); ++i) playerProp[i] = readStoredInt(indexed("playerProp", i), 0, kCountRange);
        showXinshouLibaoState = readStoredInt("showXinshouLibaoState", -1);
        xinshouLibaoTime = readTime("xinshouLibaoTime");

        // 7. First start.
        if (isFristInGame == 0) {
            logOutTime = eng::Engine::current().clock().now();
            // Stored below as 1, so later starts skip this block and keep the language the player
            // has chosen since.
            isFristInGame = 1;
            // A systemLanguageTag function set in links takes the place of the engine's own
            // answer.
            const std::string tag = links.systemLanguageTag ? links.systemLanguageTag() : eng::systemLanguageTag();
            gameLanguage = static_cast<int>(languageForSystemTag(tag));
            Save save;
            save.setTime("logOutTime", logOutTime);
            save.setInt("gameLanguage", gameLanguage);
            save.setInt("isFristInGame", isFristInGame);
            save.commit();
        }

        // 8.
        saveLevelData();
    } catch (...) {
        // state_ is not part of the object under construction and outlives a failed load. If
        // loading stayed true, later damage reports would keep adding to keptDamagedKeys.
        state_.loading = false;
        state_.keptDamagedKeys.clear();
        // Passed on so that the constructor fails and instance() does not hand out a half-loaded
        // object.
        throw;
    }
    // Only the day change stores its mark, and while loading it leaves a damaged one alone;
    // kept aside by now, the mark starts again from today instead of being reported at
    // every start.
    const auto& kept = state_.keptDamagedKeys;
    // kept refers to the list inside state_, so the search must happen before that list is cleared
    // below.
    const bool seenDamaged = std::find(kept.begin(), kept.end(), "latestSeenTime") != kept.end();
    state_.loading = false;
    state_.keptDamagedKeys.clear();
    if (seenDamaged) {
        Save save;
        save.setTime("latestSeenTime", state_.latestSeen);
        save.commit();
    }
}

void GameBean::loadLevel() {
    const std::vector<LevelData>& levels = GameData::instance().levelData;
    // A value of the wrong type has been reported by readStoredText and is then treated like an
    // empty one: the list from init() stays.
    const std::string text = readStoredText("levelBean", "", "a JSON text").value_or("");
    if (!text.empty()) {
        ParsedLevels parsed = parseLevelBeans(text, levels);
        // An array with some damaged entries is both reported and used; a text that is no array is
        // only reported.
        if (parsed.damagedEntries > 0 || !parsed.usable) reportDamaged("levelBean", text, parsed.problem);
        if (parsed.usable) {
            // A save from a shorter level table gets the new levels unplayed; entries
            // beyond the table are kept.
            while (parsed.levels.size() < levels.size()) {
                // The current size doubles as the next table index: 40 stored results and a table
                // of 50 add levels 40 to 49.
                parsed.levels.push_back(LevelBean{levels[parsed.levels.size()].levelId, 0, false});
            }
            levelBeanList = std::move(parsed.levels);
        }
    }
    if (links.isOpenAllLevel && links.isOpenAllLevel()) {
        // One star is enough for getLevelProgrees to count a level as passed. readGameSave saves
        // the level list at its end, so the opened levels are stored as well.
        for (LevelBean& bean : levelBeanList) bean.levelStar = 1;
    }
}

Language GameBean::languageForSystemTag(std::string_view tag) {
    std::string lower;
    // Folds only A to Z by hand, because std::tolower depends on the current locale.
    for (char c : tag) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    const size_t cut = lower.find_first_of("-_");
    // Without a separator cut is npos, and substr then returns the whole tag. "pt_BR" splits into
    // "pt" and "_br".
    const std::string primary = lower.substr(0, cut);
    const std::string rest = cut == std::string::npos ? std::string() : lower.substr(cut);
    if (primary == "zh") {
        // Only Chinese looks at the rest of the tag: "zh-Hant-HK" leaves "-hant-hk" and gives
        // zhtw, while "zh-CN" gives chinese. Other languages ignore the region, and an unknown or
        // empty tag gives english.
        const bool traditional = rest.find("tw") != std::string::npos || rest.find("hk") != std::string::npos ||
                                 rest.find("mo") != std::string::npos || rest.find("hant") != std::string::npos;
        return traditional ? Language::zhtw : Language::chinese;
    }
    if (primary == "fr") return Language::french;
    if (primary == "de") return Language::german;
    if (primary == "es") return Language::spanish;
    if (primary == "tr") return Language::turkish;
    if (primary == "pt") return Language::portuguese;
    return Language::english;
}

// ---- saves ----

void GameBean::readBackAmounts() {
    // The current value is passed as the default, so a missing key leaves the amount unchanged.
    // The saves that cover player data call this after a successful commit; after a failed one the
    // members keep the newer amounts.
    playerGolds = store().getInt("playerGolds", playerGolds);
    playerGems = store().getInt("playerGems", playerGems);
}

void GameBean::writePlayerData(Save& save) {
    // A count a screen raised past its top is saved at the top, so it reads back whole.
    playerGolds = clampTo(playerGolds, kGoldRange);
    playerGems = clampTo(playerGems, kGoldRange);
    playerKeyNum = clampTo(playerKeyNum, kCountRange);
    for (int& count : playerProp) count = clampTo(count, kCountRange);
    // Level and experience are written as they stand, unlike the clamped counts above.
    save.setInt("playerLv", playerLv);
    save.setInt("playerExp", playerExp);
    save.setInt("playerGolds", playerGolds);
    save.setInt("playerGems", playerGems);
    save.setInt("playerKeyNum", playerKeyNum);
    save.setFloat("useGems", totalPrice);
    save.setInt("isVip", isVip);
    for (size_t i = 0; i < playerProp.size(); ++i) save.setInt(indexed("playerProp", i), playerProp[i]);
}

void GameBean::writeLevelData(Save& save) {
    // ordered_json keeps the members in the order they are added, where plain json would sort them
    // by name. The member names must match those readLevelBean looks for, and levelStar must be 0
    // to 3, or the entry comes back as damaged.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelBean& bean : levelBeanList) {
        nlohmann::ordered_json entry;
        entry["levelId"] = bean.levelId;
        entry["levelStar"] = bean.levelStar;
        entry["isGetKey"] = bean.isGetKey;
        list.push_back(std::move(entry));
    }
    save.setString("levelBean", list.dump());
}

void GameBean::writeGameData(Save& save) {
    save.setInt("rate_playLevelCount", rate_playLevelCount);
    save.setInt("currentLevelID", currentLevelID);
    save.setInt("gameLanguage", gameLanguage);
    // Player and level data are included, so a caller that uses this function needs neither of the
    // other two.
    writePlayerData(save);
    writeLevelData(save);
}

void GameBean::writeSkinState(Save& save) {
    for (size_t i = 0; i < skin_state_p.size(); ++i) save.setInt(indexed("skin_state_p", i), skin_state_p[i]);
    for (size_t i = 0; i < skin_state_d.size(); ++i) save.setInt(indexed("skin_state_d", i), skin_state_d[i]);
}

void GameBean::writeEndlessData(Save& save) {
    // Stars are not clamped here, so a value outside kEndlessStarRange would be reported as
    // damaged at the next load; the tickets below are cut to their range first.
    for (size_t i = 0; i < endlessStarCollect.size(); ++i) save.setInt(indexed("endlessStarCollect", i), endlessStarCollect[i]);
    endlessEnterTicket = clampTo(endlessEnterTicket, kCountRange);
    endlessGetEnterTicket = clampTo(endlessGetEnterTicket, kCountRange);
    save.setInt("endlessEnterTicket", endlessEnterTicket);
    save.setInt("endlessGetEnterTicket", endlessGetEnterTicket);
}

void GameBean::writeSkillData(Save& save) {
    save.setInt("skill_select_index", skill_select_index);
    // A level is written unchecked, and readGameSave accepts it only up to the last entry of that
    // skill's additionPer.
    for (size_t i = 0; i < skillLv.size(); ++i) save.setInt(indexed("skillLv", i), skillLv[i]);
}

void GameBean::writeSignData(Save& save) {
    // Changes the member as well as the stored value, so both agree after the save.
    signDay = clampTo(signDay, kSignDayRange);
    save.setInt("signDay", signDay);
    save.setInt("isSignToDay", isSignToDay);
    save.setTime("signTime", signTime);
}

void GameBean::savePlayerData() {
    Save save;
    writePlayerData(save);
    if (save.commit()) readBackAmounts();
}

void GameBean::saveGameData() {
    Save save;
    writeGameData(save);
    if (save.commit()) readBackAmounts();
}

void GameBean::SaveBatch::commit() {
    // Everything flagged goes into a single Save, for example golds and endless stars after one
    // game. Values are taken now and not when the flag was set, so later changes to the members
    // are included. The flags stay set afterwards.
    Save save;
    if (game_) writeGameData(save); // its keys include the player data's
    else if (player_) writePlayerData(save);
    if (endless_) writeEndlessData(save);
    if (logOut_) save.setTime("logOutTime", GameBean::logOutTime);
    // commit() stands first in the condition so that it runs whatever the flags are; only the
    // read-back depends on them.
    if (save.commit() && (game_ || player_)) readBackAmounts();
}

void GameBean::saveLevelData() {
    Save save;
    writeLevelData(save);
    save.commit();
}

void GameBean::saveSound() {
    Save save;
    save.setInt("isSoundOn", isSoundOn);
    save.setInt("isMusicOn", isMusicOn);
    save.commit();
}

void GameBean::saveAimGuide() {
    Save save;
    save.setInt("aimGuide", aimGuide);
    save.commit();
}

void GameBean::saveSkinState() {
    Save save;
    writeSkinState(save);
    save.commit();
}

void GameBean::saveEndlessData() {
    Save save;
    writeEndlessData(save);
    save.commit();
}

void GameBean::saveSkillData() {
    Save save;
    writeSkillData(save);
    save.commit();
}

void GameBean::saveAdValuesData() {
    Save save;
    save.setInt("adsWatchValues", adsWatchValues);
    // Today becomes the reference of the next day change.
    save.setTime("time_ad", eng::Engine::current().clock().now());
    save.setTime("adsCdTime", adsCdTime);
    save.setTime("adsAwheelCdTime", adsAwheelCdTime);
    save.commit();
}

void GameBean::saveRateData() {
    Save save;
    save.setInt("rate_playLevelCount", rate_playLevelCount);
    save.setInt("isRateGame", isRateGame);
    save.commit();
}

void GameBean::saveShareStateData() {
    Save save;
    save.setInt("isShare", isShare);
    save.commit();
}

void GameBean::saveAdsState() {
    Save save;
    // Writes 1 whatever the member isAdState holds, and leaves that member alone.
    save.setInt("isAdState", 1); // only ever stored by the no-ads purchase
    save.commit();
}

void GameBean::saveSignData() {
    Save save;
    writeSignData(save);
    save.commit();
}

void GameBean::save3Day() {
    Save save;
    save.setTime("login3Day", login3Day);
    save.setInt("login3DayCount", login3DayCount);
    save.commit();
}

void GameBean::saveFreeBoxData() {
    Save save;
    save.setTime("dt_FreeBoxCd", dt_FreeBoxCd);
    save.commit();
}

void GameBean::saveAwheelData() {
    Save save;
    save.setInt("awheelGetAwradsCount", awheelGetAwradsCount);
    save.setInt("adsAwheelFreeState", adsAwheelFreeState);
    save.setTime("awheelTime", awheelTime);
    save.commit();
}

void GameBean::saveXinshouLibao() {
    Save save;
    // State and time belong to the same offer and share one commit.
    save.setInt("showXinshouLibaoState", showXinshouLibaoState);
    save.setTime("xinshouLibaoTime", xinshouLibaoTime);
    save.commit();
}

void GameBean::saveLoginGameTime() {
    Save save;
    save.setTime("loginGameTime", loginGameTime);
    save.commit();
}

// ---- notices, amounts, queries ----

void GameBean::FuncUpdateHUD() { updateHUD.raise(); }

void GameBean::FuncUpdateTEXT() { updateText.raise(); }

void GameBean::addPlayerGolds(int value, bool isUpdate) {
    playerGolds = addCount(playerGolds, value, kGoldRange);
    // The notice goes out before the save, so listeners already see the new amount in playerGolds
    // while the store still has the old one.
    if (isUpdate) FuncUpdateHUD();
    savePlayerData();
}

void GameBean::addPlayerGolds(int value, bool isUpdate, SaveBatch& batch) {
    playerGolds = addCount(playerGolds, value, kGoldRange);
    if (isUpdate) FuncUpdateHUD();
    // Only marks the player data; storage waits for SaveBatch::commit. This saves a separate
    // commit when golds change together with other data.
    batch.playerData();
}

void GameBean::addPlayerGems(int value, bool isUpdate) {
    // Same steps and same limits as for golds; a negative value spends gems.
    playerGems = addCount(playerGems, value, kGoldRange);
    if (isUpdate) FuncUpdateHUD();
    savePlayerData();
}

int GameBean::getLevelProgrees() {
    int count = 0;
    for (const LevelBean& bean : levelBeanList) {
        // Stops at the first level without a star, so stars of 3, 2, 0, 1 give 2: later results do
        // not count across a gap.
        if (bean.levelStar < 1) break;
        ++count;
    }
    return count;
}

int GameBean::getEndlessStar() {
    int sum = 0;
    for (int stars : endlessStarCollect) sum += stars;
    return sum;
}

int GameBean::getEndlessStarMax() {
    // Follows the table's row count, so adding endless levels raises the maximum that
    // getEndlessStar is measured against.
    return kMaxEndlessStars * static_cast<int>(GameData::instance().levelEndlessData.size());
}

float GameBean::getSkillValue(float value, bool isAdd) {
    // at() throws std::out_of_range if the selected skill has no table row.
    const YangchengData& skill = GameData::instance().yangchengData.at(static_cast<size_t>(skill_select_index));
    const float p = skill.additionPer.at(static_cast<size_t>(skillLv.at(static_cast<size_t>(skill_select_index))));
    // p is a percentage: with value 200 and p 15 the result is 230 when adding and 170 when
    // reducing.
    return isAdd ? value + value * p / 100.f : value * (100.f - p) / 100.f;
}

// readGameSave turns a 0 into 1 on the first start, so after a load this answers false unless
// other code sets the member back.
bool GameBean::getIsFristInGame() { return isFristInGame == 0; }

} // namespace game
