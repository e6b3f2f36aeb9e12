// GameBean: the cloud text, the whole player state as one JSON object without white space,
// written for the cloud save and applied back when it is loaded. Applying checks the
// whole text first, so a text that does not fit changes nothing at all.
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/data/game_bean.h"
#include "game/data/game_bean_save.h"
#include "game/data/game_data.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// The float's shortest decimal text as a double, so 4.99f is written "4.99", not
// "4.989999771118164".
double jsonFloat(float value) {
    // The shortest text of a float, such as -1.1754944e-38, fits well within 32 characters, so
    // to_chars cannot run out of room and its error code needs no check.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // Starts as the plain widened value, which from_chars leaves in place if it cannot read the
    // text.
    double shortest = value;
    std::from_chars(text, end, shortest);
    return shortest;
}

// The live guide index when a getter is linked, otherwise the stored one, with 0 when the key is
// absent. This lets the cloud text be built while no guide is linked.
int guideIndexNow() {
    if (GameBean::links.getGuideIndex) return GameBean::links.getGuideIndex();
    return eng::Engine::current().store().getInt("guideIndex", 0);
}

// Everything a cloud text restores, read and checked before anything is applied.
struct Restored {
    int playerGolds = 0;
    int playerGems = 0;
    float playerPurchaseTotal = 0.f;
    int playerKeyNum = 0;
    int isVip = 0;
    int currentLevelID = 0;
    std::array<int, 6> playerProp{};
    std::array<int, 3> skin_state_p{};
    std::array<int, 3> skin_state_d{};
    std::vector<int> endlessStarCollect;
    std::array<int, 3> skillLv{};
    int skill_select_index = 0;
    int isAdState = 0;
    int signDay = 0;
    int isSignToDay = 0;
    eng::DateTime signTime;
    eng::DateTime dt_FreeBoxCd;
    int guideIndex = 0;
    std::vector<LevelBean> levels;
};

// Thrown by the reading helpers at the first misfit and caught in setCloudData before any field is
// assigned. The reason ends up in the log line.
struct Rejected {
    std::string reason;
};

// The result refers into the given object, so that object must outlive it. The where prefix, such
// as "lb.3.", serves only the error message.
const Json& member(const Json& object, const std::string& name, const std::string& where = {}) {
    const auto it = object.find(name);
    if (it == object.end()) throw Rejected{"member \"" + where + name + "\" is missing"};
    return *it;
}

// Both bounds are inclusive, and the defaults accept every int. A number written with a fraction,
// even 5.0, is rejected, as are true and false.
int integer(const Json& object, const std::string& name, int min = INT_MIN, int max = INT_MAX, const std::string& where = {}) {
    const Json& value = member(object, name, where);
    if (!value.is_number_integer()) throw Rejected{"member \"" + where + name + "\" is not a whole number"};
    // Unsigned values above the signed range are out of range anyway.
    const bool huge = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT_MAX);
    // Converting 18446744073709551615 directly would give -1, which a range reaching below zero
    // would accept. Every unsigned value above INT_MAX therefore becomes 2147483648, one past the
    // largest max a caller can pass, and fails the check below.
    const int64_t v = huge ? int64_t{INT_MAX} + 1 : value.get<int64_t>();
    if (v < min || v > max) {
        throw Rejected{"member \"" + where + name + "\" is " + value.dump() + ", outside " + std::to_string(min) + " to " +
                       std::to_string(max)};
    }
    return static_cast<int>(v);
}

float number(const Json& object, const std::string& name) {
    const Json& value = member(object, name);
    if (!value.is_number()) throw Rejected{"member \"" + name + "\" is not a number"};
    const double v = value.get<double>();
    // Checked before the cast, because converting a double beyond the float range is undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) throw Rejected{"member \"" + name + "\" is out of range"};
    return static_cast<float>(v);
}

// Reads the tick text that getLocalSaveValue writes with toTickText; a bare JSON number is
// refused.
eng::DateTime time(const Json& object, const std::string& name) {
    const Json& value = member(object, name);
    if (!value.is_string()) throw Rejected{"member \"" + name + "\" is not a text"};
    const auto parsed = eng::DateTime::parseTickText(value.get<std::string>());
    if (!parsed) throw Rejected{"member \"" + name + "\" is not a tick count: " + value.dump()};
    return *parsed;
}

// Builds the whole result aside and writes no GameBean field. The bounds come from the loaded game
// data and the current level list, so both must be filled before a text is read.
Restored readCloud(std::string_view text) {
    const GameData& data = GameData::instance();
    // With exceptions switched off, a syntax error yields a discarded value. It can then be turned
    // into a Rejected, the one type setCloudData catches.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) throw Rejected{"the text is not JSON"};
    if (!root.is_object()) throw Rejected{"the text is not a JSON object"};

    Restored r;
    r.playerGolds = integer(root, "playerGolds", GameBean::kGoldRange.min, GameBean::kGoldRange.max);
    r.playerGems = integer(root, "playerGems", GameBean::kGoldRange.min, GameBean::kGoldRange.max);
    r.playerPurchaseTotal = number(root, "playerPurchaseTotal");
    r.playerKeyNum = integer(root, "playerKeyNum", GameBean::kCountRange.min, GameBean::kCountRange.max);
    r.isVip = integer(root, "isVip", 0, 1);
    // The upper bound is the level count itself: with 50 levels, 50 is accepted although the last
    // index is 49. Check the value before using it as an index.
    r.currentLevelID = integer(root, "currentLevelID", 0, static_cast<int>(data.levelData.size()));
    for (size_t i = 0; i < r.playerProp.size(); ++i) r.playerProp[i] = integer(root, "prop_" + std::to_string(i), GameBean::kCountRange.min, GameBean::kCountRange.max);
    for (size_t i = 0; i < 3; ++i) r.skin_state_p[i] = integer(root, "skin_state_p" + std::to_string(i), 0, 2);
    for (size_t i = 0; i < 3; ++i) r.skin_state_d[i] = integer(root, "skin_state_d" + std::to_string(i), 0, 2);
    // Needs one entry per endless scene in the game data. Unlike the level results below, a
    // missing one rejects the text.
    for (size_t i = 0; i < data.levelEndlessData.size(); ++i) {
        r.endlessStarCollect.push_back(integer(root, "endlessStarCollect" + std::to_string(i), 0, GameBean::kMaxEndlessStars));
    }
    for (size_t i = 0; i < r.skillLv.size(); ++i) {
        // The highest level is the last index of additionPer, so six entries allow 0 to 5. A skill
        // without a data row accepts only 0.
        const int maxLevel = i < data.yangchengData.size() ? static_cast<int>(data.yangchengData[i].additionPer.size()) - 1 : 0;
        r.skillLv[i] = integer(root, "skillLv" + std::to_string(i), 0, maxLevel);
    }
    r.skill_select_index = integer(root, "skill_select_index", 0, GameData::kSkillCount - 1);
    r.isAdState = integer(root, "isAdState", 0, 1);
    r.signDay = integer(root, "signDay", GameBean::kSignDayRange.min, GameBean::kSignDayRange.max);
    r.isSignToDay = integer(root, "isSignToDay", 0, 1);
    r.signTime = time(root, "signTime");
    r.dt_FreeBoxCd = time(root, "dt_FreeBoxCd");
    r.guideIndex = integer(root, "guideIndex");

    const Json& lb = member(root, "lb");
    if (!lb.is_object()) throw Rejected{"member \"lb\" is not an object"};
    // One result per entry of the current list. A text from a game with fewer levels
    // leaves the rest unplayed; a hole among its own entries is damage.
    const std::vector<LevelBean>& current = GameBean::levelBeanList;
    // Walks the current list rather than the text, so the result has exactly its length and
    // surplus entries in the text are ignored.
    for (size_t i = 0; i < current.size(); ++i) {
        const std::string name = std::to_string(i);
        const auto it = lb.find(name);
        if (it == lb.end()) {
            // With ten current levels and entries "0" to "7", index 8 is not below the size 8 and
            // counts as unplayed. If "3" were absent, the size would be 7, and 3 < 7 marks a hole.
            if (i < lb.size()) throw Rejected{"member \"lb\" has no entry \"" + name + "\""};
            const int id = i < data.levelData.size() ? data.levelData[i].levelId : current[i].levelId;
            r.levels.push_back(LevelBean{id, 0, false});
            continue;
        }
        const Json& entry = *it;
        const std::string where = "lb." + name + ".";
        if (!entry.is_object()) throw Rejected{"member \"lb." + name + "\" is not an object"};
        LevelBean bean;
        bean.levelId = integer(entry, "id", INT_MIN, INT_MAX, where);
        bean.levelStar = integer(entry, "s", 0, 3, where);
        const Json& key = member(entry, "k", where);
        // Checked first because get<bool> on another kind throws the library's own exception,
        // which setCloudData does not catch.
        if (!key.is_boolean()) throw Rejected{"member \"" + where + "k\" is not true or false"};
        bean.isGetKey = key.get<bool>();
        r.levels.push_back(bean);
    }
    return r;
}

} // namespace

// The member names here must match those readCloud asks for, since it rejects a text lacking one.
// A new value needs a line in both.
std::string GameBean::getLocalSaveValue() {
    Json j;
    j["playerGolds"] = playerGolds;
    j["playerGems"] = playerGems;
    j["playerPurchaseTotal"] = jsonFloat(playerPurchaseTotal);
    j["playerKeyNum"] = playerKeyNum;
    j["isVip"] = isVip;
    j["currentLevelID"] = currentLevelID;
    for (size_t i = 0; i < playerProp.size(); ++i) j["prop_" + std::to_string(i)] = playerProp[i];
    for (size_t i = 0; i < skin_state_p.size(); ++i) j["skin_state_p" + std::to_string(i)] = skin_state_p[i];
    for (size_t i = 0; i < skin_state_d.size(); ++i) j["skin_state_d" + std::to_string(i)] = skin_state_d[i];
    for (size_t i = 0; i < endlessStarCollect.size(); ++i) j["endlessStarCollect" + std::to_string(i)] = endlessStarCollect[i];
    for (size_t i = 0; i < skillLv.size(); ++i) j["skillLv" + std::to_string(i)] = skillLv[i];
    j["skill_select_index"] = skill_select_index;
    j["isAdState"] = isAdState;
    j["signDay"] = signDay;
    j["isSignToDay"] = isSignToDay;
    j["signTime"] = signTime.toTickText();
    j["dt_FreeBoxCd"] = dt_FreeBoxCd.toTickText();
    j["guideIndex"] = guideIndexNow();
    // Made an object explicitly, because an untouched Json is null and readCloud would refuse that
    // for an empty list. The keys are list positions, not level ids.
    Json lb = Json::object();
    for (size_t i = 0; i < levelBeanList.size(); ++i) {
        Json entry;
        entry["id"] = levelBeanList[i].levelId;
        entry["s"] = levelBeanList[i].levelStar;
        entry["k"] = levelBeanList[i].isGetKey;
        lb[std::to_string(i)] = std::move(entry);
    }
    j["lb"] = std::move(lb);
    return j.dump();
}

bool GameBean::setCloudData(std::string_view data) {
    // Must come before readCloud, which would reject an empty text as not being JSON.
    if (data.empty()) return true;
    Restored r;
    try {
        r = readCloud(data);
    } catch (const Rejected& rejected) {
        eng::Engine::current().log().error("Cloud data rejected, the player's state is unchanged: " + rejected.reason);
        return false;
    }

    // All checks are done by now, so the fields can be replaced one after another without leaving
    // a mix of old and restored values.
    playerGolds = r.playerGolds;
    playerGems = r.playerGems;
    playerPurchaseTotal = r.playerPurchaseTotal;
    playerKeyNum = r.playerKeyNum;
    isVip = r.isVip;
    currentLevelID = r.currentLevelID;
    playerProp = r.playerProp;
    skin_state_p = r.skin_state_p;
    skin_state_d = r.skin_state_d;
    endlessStarCollect = r.endlessStarCollect;
    skillLv = r.skillLv;
    skill_select_index = r.skill_select_index;
    isAdState = r.isAdState;
    signDay = r.signDay;
    isSignToDay = r.isSignToDay;
    signTime = r.signTime;
    dt_FreeBoxCd = r.dt_FreeBoxCd;

    // A sign-in claimed on an earlier day is open again today.
    if (eng::daysBetween(signTime, eng::Engine::current().clock().now()) >= 1) {
        // A finished cycle, day 15, goes back to 0, while day 14 stays. This runs before the save
        // so that the adjusted values are the ones stored.
        if (signDay > kSignCycleDays - 1) signDay = 0;
        isSignToDay = 0;
    }
    // Updates the guide only if one is linked; the index is stored below in either case, where
    // guideIndexNow finds it without a link.
    if (links.setGuideIndex) links.setGuideIndex(r.guideIndex);
    levelBeanList = std::move(r.levels);

    // Announced after every field is in place, so listeners reading several of them see one
    // consistent state.
    FuncUpdateHUD();
    FuncUpdateTEXT();

    // Everything restored lands in one transaction, so an app that ends now still comes
    // back with the whole restored state, never half of it.
    Save save;
    writeGameData(save);
    writeSkinState(save);
    writeEndlessData(save);
    writeSkillData(save);
    writeSignData(save);
    // These values are set directly on the shared transaction, because operations such as
    // saveAdsState and saveFreeBoxData would each commit one of their own.
    save.setInt("isAdState", isAdState);
    save.setTime("dt_FreeBoxCd", dt_FreeBoxCd);
    save.setFloat("playerPurchaseTotal", playerPurchaseTotal);
    save.setInt("guideIndex", r.guideIndex);
    if (save.commit()) readBackAmounts();
    return true;
}

} // namespace game
