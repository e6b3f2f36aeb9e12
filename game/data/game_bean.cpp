#include "game/data/game_bean.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/device/system_language.h"
#include "game/data/game_bean_save.h"
#include "game/data/game_data.h"

namespace game {

namespace {

eng::KeyValueStore& store() { return eng::Engine::current().store(); }

std::string indexed(std::string_view key, size_t index) { return std::string(key) + std::to_string(index); }

// The stored level results, or the reason they are not usable.
struct ParsedLevels {
    std::vector<LevelBean> levels;
    std::string problem;
};

bool readInt(const nlohmann::json& value, int& out) {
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

ParsedLevels parseLevelBeans(std::string_view text) {
    ParsedLevels parsed;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        parsed.problem = "not JSON";
        return parsed;
    }
    if (!json.is_array()) {
        parsed.problem = "not a JSON array";
        return parsed;
    }
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& entry = json[i];
        LevelBean bean;
        const std::string where = "entry " + std::to_string(i);
        if (!entry.is_object()) {
            parsed.problem = where + " is not an object";
            return parsed;
        }
        if (!entry.contains("levelId") || !readInt(entry["levelId"], bean.levelId)) {
            parsed.problem = where + " has no whole-number \"levelId\"";
            return parsed;
        }
        if (!entry.contains("levelStar") || !readInt(entry["levelStar"], bean.levelStar) || bean.levelStar < 0 ||
            bean.levelStar > 3) {
            parsed.problem = where + " has no \"levelStar\" from 0 to 3";
            return parsed;
        }
        if (!entry.contains("isGetKey") || !entry["isGetKey"].is_boolean()) {
            parsed.problem = where + " has no true/false \"isGetKey\"";
            return parsed;
        }
        bean.isGetKey = entry["isGetKey"].get<bool>();
        // Older saves carried a "scores" member; it is simply not read.
        parsed.levels.push_back(bean);
    }
    return parsed;
}

std::string excerpt(std::string_view text) {
    constexpr size_t kShown = 60;
    if (text.size() <= kShown) return std::string(text);
    return std::string(text.substr(0, kShown)) + "...";
}

} // namespace

// ---- statics and instance ----

void GameBean::resetStatics() {
    instance_.reset();
    state_ = GameBeanState{};
    GameData::resetStatics();
}

GameBean& GameBean::instance() {
    if (!instance_) instance_.reset(new GameBean());
    return *instance_;
}

GameBean::GameBean() {
    init();
    readGameSave();
}

void GameBean::init() {
    levelBeanList.clear();
    for (const LevelData& level : GameData::instance().levelData) levelBeanList.push_back(LevelBean{level.levelId, 0, false});
}

// ---- loading ----

void GameBean::reportDamaged(std::string_view key, std::string_view text, std::string_view problem) {
    const std::string aside = std::string(key) + "_damaged";
    eng::Engine::current().log().error("Saved value \"" + std::string(key) + "\" is damaged (" + std::string(problem) +
                                       ": \"" + excerpt(text) + "\"); the game goes on with its default. The stored text "
                                       "stays until the next save, and a copy is kept under \"" + aside + "\".");
    // The copy survives the next save, so the damaged text is never lost unseen.
    if (store().getString(aside) != text) store().setString(aside, text);
    if (state_.loading) state_.keptDamagedKeys.emplace_back(key);
}

eng::DateTime GameBean::readTime(std::string_view key) {
    const std::string text = store().getString(key, "0");
    if (auto time = eng::DateTime::parseTickText(text)) return *time;
    reportDamaged(key, text, "not a tick count");
    return eng::DateTime{};
}

int GameBean::readIndex(std::string_view key, int def, int max) {
    const int value = store().getInt(key, def);
    if (value >= 0 && value <= max) return value;
    reportDamaged(key, std::to_string(value), "outside 0 to " + std::to_string(max));
    return def;
}

void GameBean::readGameSave() {
    eng::KeyValueStore& kv = store();
    const GameData& data = GameData::instance();
    state_.loading = true;
    state_.keptDamagedKeys.clear();
    try {
        // 1. Plain values.
        isSoundOn = kv.getInt("isSoundOn", 1);
        isMusicOn = kv.getInt("isMusicOn", 1);
        isFristInGame = kv.getInt("isFristInGame", 0);
        gameLanguage = readIndex("gameLanguage", 0, kLanguageCount - 1);
        currentLevelID = kv.getInt("currentLevelID", 0);
        playerLv = kv.getInt("playerLv", 0);
        playerExp = kv.getInt("playerExp", 0);
        playerGolds = kv.getInt("playerGolds", 800);
        playerGems = kv.getInt("playerGems", 0);
        playerKeyNum = kv.getInt("playerKeyNum", 0);
        totalPrice = kv.getFloat("useGems", 0.f);
        // Read here too, so a cloud copy made before any purchase of this run carries it.
        playerPurchaseTotal = kv.getFloat("playerPurchaseTotal", 0.f);
        isVip = kv.getInt("isVip", 0);
        clickShopTodayCount = kv.getInt("clickShopTodayCount", 0);
        adsWatchValues = kv.getInt("adsWatchValues", 0);
        time_ad = readTime("time_ad");
        adsCdTime = readTime("adsCdTime");
        adsAwheelCdTime = readTime("adsAwheelCdTime");
        rate_playLevelCount = kv.getInt("rate_playLevelCount", -1);
        isRateGame = kv.getInt("isRateGame", 0);
        isShare = kv.getInt("isShare", 0);
        isAdState = kv.getInt("isAdState", 0);
        signDay = kv.getInt("signDay", 0);
        isSignToDay = kv.getInt("isSignToDay", 0);
        signTime = readTime("signTime");
        login3DayCount = kv.getInt("login3DayCount", 0);
        login3Day = readTime("login3Day");

        // 2. Skins: the first of each kind is owned and in use until another is chosen.
        for (size_t i = 0; i < skin_state_p.size(); ++i) skin_state_p[i] = kv.getInt(indexed("skin_state_p", i), 0);
        for (size_t i = 0; i < skin_state_d.size(); ++i) skin_state_d[i] = kv.getInt(indexed("skin_state_d", i), 0);
        if (skin_state_p[0] == 0) skin_state_p[0] = 2;
        if (skin_state_d[0] == 0) skin_state_d[0] = 2;

        // 3. Level results, endless progress, skills, wheel.
        loadLevel();
        endlessStarCollect.assign(data.levelEndlessData.size(), 0);
        for (size_t i = 0; i < endlessStarCollect.size(); ++i) endlessStarCollect[i] = kv.getInt(indexed("endlessStarCollect", i), 0);
        endlessEnterTicket = kv.getInt("endlessEnterTicket", endlessEnterTicketMax);
        endlessGetEnterTicket = kv.getInt("endlessGetEnterTicket", endlessGetEnterTicketMax);
        skill_select_index = readIndex("skill_select_index", 0, GameData::kSkillCount - 1);
        for (size_t i = 0; i < skillLv.size(); ++i) {
            const int maxLevel = i < data.yangchengData.size() ? static_cast<int>(data.yangchengData[i].additionPer.size()) - 1 : 0;
            skillLv[i] = readIndex(indexed("skillLv", i), 0, std::max(maxLevel, 0));
        }
        awheelGetAwradsCount = kv.getInt("awheelGetAwradsCount", 0);
        adsAwheelFreeState = kv.getInt("adsAwheelFreeState", 0);
        awheelTime = readTime("awheelTime");

        // 4.
        loginGameTime = readTime("loginGameTime");
        dt_FreeBoxCd = readTime("dt_FreeBoxCd");

        // 5.
        dayChangePass();

        // 6.
        for (size_t i = 0; i < playerProp.size(); ++i) playerProp[i] = kv.getInt(indexed("playerProp", i), 0);
        showXinshouLibaoState = kv.getInt("showXinshouLibaoState", -1);
        xinshouLibaoTime = readTime("xinshouLibaoTime");

        // 7. First start.
        if (isFristInGame == 0) {
            logOutTime = eng::Engine::current().clock().now();
            isFristInGame = 1;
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
        state_.loading = false;
        state_.keptDamagedKeys.clear();
        throw;
    }
    state_.loading = false;
    state_.keptDamagedKeys.clear();
}

void GameBean::loadLevel() {
    const std::vector<LevelData>& levels = GameData::instance().levelData;
    const std::string text = store().getString("levelBean", "");
    if (!text.empty()) {
        ParsedLevels parsed = parseLevelBeans(text);
        if (!parsed.problem.empty()) {
            reportDamaged("levelBean", text, parsed.problem);
        } else {
            // A save from a shorter level table gets the new levels unplayed; entries
            // beyond the table are kept.
            while (parsed.levels.size() < levels.size()) {
                parsed.levels.push_back(LevelBean{levels[parsed.levels.size()].levelId, 0, false});
            }
            levelBeanList = std::move(parsed.levels);
        }
    }
    if (links.isOpenAllLevel && links.isOpenAllLevel()) {
        for (LevelBean& bean : levelBeanList) bean.levelStar = 1;
    }
}

Language GameBean::languageForSystemTag(std::string_view tag) {
    std::string lower;
    for (char c : tag) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    const size_t cut = lower.find_first_of("-_");
    const std::string primary = lower.substr(0, cut);
    const std::string rest = cut == std::string::npos ? std::string() : lower.substr(cut);
    if (primary == "zh") {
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
    playerGolds = store().getInt("playerGolds", playerGolds);
    playerGems = store().getInt("playerGems", playerGems);
}

void GameBean::writePlayerData(Save& save) {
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
    writePlayerData(save);
    writeLevelData(save);
}

void GameBean::writeSkinState(Save& save) {
    for (size_t i = 0; i < skin_state_p.size(); ++i) save.setInt(indexed("skin_state_p", i), skin_state_p[i]);
    for (size_t i = 0; i < skin_state_d.size(); ++i) save.setInt(indexed("skin_state_d", i), skin_state_d[i]);
}

void GameBean::writeEndlessData(Save& save) {
    for (size_t i = 0; i < endlessStarCollect.size(); ++i) save.setInt(indexed("endlessStarCollect", i), endlessStarCollect[i]);
    save.setInt("endlessEnterTicket", endlessEnterTicket);
    save.setInt("endlessGetEnterTicket", endlessGetEnterTicket);
}

void GameBean::writeSkillData(Save& save) {
    save.setInt("skill_select_index", skill_select_index);
    for (size_t i = 0; i < skillLv.size(); ++i) save.setInt(indexed("skillLv", i), skillLv[i]);
}

void GameBean::writeSignData(Save& save) {
    save.setInt("signDay", signDay);
    save.setInt("isSignToDay", isSignToDay);
    save.setTime("signTime", signTime);
}

void GameBean::savePlayerData() {
    Save save;
    writePlayerData(save);
    save.commit();
    readBackAmounts();
}

void GameBean::saveGameData() {
    Save save;
    writeGameData(save);
    save.commit();
    readBackAmounts();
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
    playerGolds += value;
    if (isUpdate) FuncUpdateHUD();
    savePlayerData();
}

void GameBean::addPlayerGems(int value, bool isUpdate) {
    playerGems += value;
    if (isUpdate) FuncUpdateHUD();
    savePlayerData();
}

int GameBean::getLevelProgrees() {
    int count = 0;
    for (const LevelBean& bean : levelBeanList) {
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
    return kMaxEndlessStars * static_cast<int>(GameData::instance().levelEndlessData.size());
}

float GameBean::getSkillValue(float value, bool isAdd) {
    const YangchengData& skill = GameData::instance().yangchengData.at(static_cast<size_t>(skill_select_index));
    const float p = skill.additionPer.at(static_cast<size_t>(skillLv.at(static_cast<size_t>(skill_select_index))));
    return isAdd ? value + value * p / 100.f : value * (100.f - p) / 100.f;
}

bool GameBean::getIsFristInGame() { return isFristInGame == 0; }

} // namespace game
