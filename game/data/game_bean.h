// The player's state: gold, keys, props, level results, skins, skills, endless progress,
// sign-in, wheel, ad and rating state, sound switches and language. It lives in statics
// shared by every scene and in the engine's key-value store, one key per value (the level
// results as one JSON text). Screens change the fields and then call the save operation
// that covers them; each save is one store transaction. Nothing is saved on its own.
//
//   GameBean::instance();                         // once at start-up: loads everything
//   GameBean::playerProp[4] += 1;
//   GameBean::savePlayerData();
//
// Sections: statics (initial values in GameBeanState) | loading | saves | amounts and
// queries | cloud text | daily rules and timers (game_bean_daily.cpp).
#pragma once

#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/notice.h"
#include "engine/device/date_time.h"
#include "game/data/game_bean_links.h"
#include "game/data/language.h"
#include "game/data/level_bean.h"

namespace game {

// Every static of GameBean with its value before loading. GameBean's fields are references
// into one of these, so returning to the initial state is one assignment.
struct GameBeanState {
    int currentLevelID = 0;    // 0-based index in levelData of the level last chosen or reached
    int currentChapterID = 0;  // chapter shown by the level selection
    int selectGameMode = 0;    // 0 chapter level, 1 endless scene
    int playerLv = 0;
    int playerExp = 0;
    int playerGolds = 0;
    int playerGems = 0;
    float playerPurchaseTotal = 0.f; // sum of all real-money purchase prices
    int playerKeyNum = 0;
    int isVip = 1;
    float totalPrice = 0.f;    // stored as "useGems"
    int clickShopTodayCount = 0;
    int isFristInGame = 0;     // 0 until the first start has been handled
    int gameLanguage = 0;      // a Language value
    int isSoundOn = 1;
    int isMusicOn = 1;
    int aimGuide = 1; // the dotted aim line in aiming levels
    std::array<int, 6> playerProp{};
    std::vector<LevelBean> levelBeanList;
    std::array<int, 3> skin_state_p{}; // turret skins: 0 not owned, 1 owned, 2 in use
    std::array<int, 3> skin_state_d{}; // end-hole skins, same coding
    std::vector<int> endlessStarCollect; // best stars (0..5) per endless scene
    int endlessEnterTicket = 0;
    int endlessGetEnterTicket = 0;
    int endlessEnterTicketMax = 5;
    int endlessGetEnterTicketMax = 10;
    int skill_select_index = 0;
    std::array<int, 3> skillLv{};
    int isRateGame = 0;
    int rate_playLevelCount = -1;
    int rate_playerLevelMin = 5;
    int rate_playerLevelMax = 15;
    int isShare = 0;
    int cdTime = 5;            // minutes of free-gold cool-down, before the 12th watch of a day
    int cdTime2 = 10;          // ...and from it on
    int adsWatchValues = 0;
    eng::DateTime time_ad;
    eng::DateTime adsCdTime;
    eng::DateTime adsAwheelCdTime;
    int isAdState = 0;
    int adsInsterstitialCd = 3; // minutes between interstitials
    eng::DateTime adsInsterstitialCdTime;
    eng::DateTime dt_FreeBoxCd;
    int time_freeBoxCd = 6;    // hours
    int signDay = 0;
    int isSignToDay = 0;
    eng::DateTime signTime;
    eng::DateTime logOutTime;
    int login3DayCount = 0;
    eng::DateTime login3Day;
    int showXinshouLibaoState = -1;
    eng::DateTime xinshouLibaoTime;
    eng::DateTime loginGameTime;
    int awheelGetAwradsCount = 0;
    eng::DateTime awheelTime;
    int adsAwheelFreeState = 0;
    eng::Notice<> updateHUD;   // displayed amounts changed
    eng::Notice<> updateText;  // the interface language changed
    GameBeanLinks links;

    // While loading: stored texts found damaged, which loading must not overwrite.
    std::vector<std::string> keptDamagedKeys;
    bool loading = false;
    std::vector<std::string> damagedKeys; // every key found damaged in this run, once each
    bool damageTold = false;              // the player was shown the notice about them
    eng::DateTime latestSeen;             // the latest time any start has seen, as the day change stores it
};

// The values a stored count may hold, both ends included. A stored value outside is
// damage; additions and saves keep a count inside.
struct CountRange {
    int min;
    int max;
};

class GameBean {
    static inline GameBeanState state_{};

public:
    // ---- statics ----
    static inline int& currentLevelID = state_.currentLevelID;
    static inline int& currentChapterID = state_.currentChapterID;
    static inline int& selectGameMode = state_.selectGameMode;
    static inline int& playerLv = state_.playerLv;
    static inline int& playerExp = state_.playerExp;
    static inline int& playerGolds = state_.playerGolds;
    static inline int& playerGems = state_.playerGems;
    static inline float& playerPurchaseTotal = state_.playerPurchaseTotal;
    static inline int& playerKeyNum = state_.playerKeyNum;
    static inline int& isVip = state_.isVip;
    static inline float& totalPrice = state_.totalPrice;
    static inline int& clickShopTodayCount = state_.clickShopTodayCount;
    static inline int& isFristInGame = state_.isFristInGame;
    static inline int& gameLanguage = state_.gameLanguage;
    static inline int& isSoundOn = state_.isSoundOn;
    static inline int& isMusicOn = state_.isMusicOn;
    static inline int& aimGuide = state_.aimGuide;
    static inline std::array<int, 6>& playerProp = state_.playerProp;
    static inline std::vector<LevelBean>& levelBeanList = state_.levelBeanList;
    static inline std::array<int, 3>& skin_state_p = state_.skin_state_p;
    static inline std::array<int, 3>& skin_state_d = state_.skin_state_d;
    static inline std::vector<int>& endlessStarCollect = state_.endlessStarCollect;
    static inline int& endlessEnterTicket = state_.endlessEnterTicket;
    static inline int& endlessGetEnterTicket = state_.endlessGetEnterTicket;
    static inline int& endlessEnterTicketMax = state_.endlessEnterTicketMax;
    static inline int& endlessGetEnterTicketMax = state_.endlessGetEnterTicketMax;
    static inline int& skill_select_index = state_.skill_select_index;
    static inline std::array<int, 3>& skillLv = state_.skillLv;
    static inline int& isRateGame = state_.isRateGame;
    static inline int& rate_playLevelCount = state_.rate_playLevelCount;
    static inline int& rate_playerLevelMin = state_.rate_playerLevelMin;
    static inline int& rate_playerLevelMax = state_.rate_playerLevelMax;
    static inline int& isShare = state_.isShare;
    static inline int& cdTime = state_.cdTime;
    static inline int& cdTime2 = state_.cdTime2;
    static inline int& adsWatchValues = state_.adsWatchValues;
    static inline eng::DateTime& time_ad = state_.time_ad;
    static inline eng::DateTime& adsCdTime = state_.adsCdTime;
    static inline eng::DateTime& adsAwheelCdTime = state_.adsAwheelCdTime;
    static inline int& isAdState = state_.isAdState;
    static inline int& adsInsterstitialCd = state_.adsInsterstitialCd;
    static inline eng::DateTime& adsInsterstitialCdTime = state_.adsInsterstitialCdTime;
    static inline eng::DateTime& dt_FreeBoxCd = state_.dt_FreeBoxCd;
    static inline int& time_freeBoxCd = state_.time_freeBoxCd;
    static inline int& signDay = state_.signDay;
    static inline int& isSignToDay = state_.isSignToDay;
    static inline eng::DateTime& signTime = state_.signTime;
    static inline eng::DateTime& logOutTime = state_.logOutTime;
    static inline int& login3DayCount = state_.login3DayCount;
    static inline eng::DateTime& login3Day = state_.login3Day;
    static inline int& showXinshouLibaoState = state_.showXinshouLibaoState;
    static inline eng::DateTime& xinshouLibaoTime = state_.xinshouLibaoTime;
    static inline eng::DateTime& loginGameTime = state_.loginGameTime;
    static inline int& awheelGetAwradsCount = state_.awheelGetAwradsCount;
    static inline eng::DateTime& awheelTime = state_.awheelTime;
    static inline int& adsAwheelFreeState = state_.adsAwheelFreeState;
    static inline eng::Notice<>& updateHUD = state_.updateHUD;
    static inline eng::Notice<>& updateText = state_.updateText;
    static inline GameBeanLinks& links = state_.links;
    // Keys whose stored value was found damaged in this run (each kept aside under
    // "<key>_damaged"), for a screen to tell the player; in the order found.
    static inline const std::vector<std::string>& damagedKeys = state_.damagedKeys;

    static constexpr int kSignCycleDays = 15;
    static constexpr int kMaxEndlessStars = 5;
    static constexpr int kFreeGoldWatchesBeforeLongCd = 12;
    static constexpr int kInterstitialFreeLevels = 4; // no interstitial before this many levels are won
    static constexpr int kAwheelVideoCdMinutes = 5;   // between two video spins of the wheel
    static constexpr double kOfflineMinutesMin = 30.0;  // away longer than this earns gold
    static constexpr double kOfflineMinutesMax = 180.0; // earnings stop growing here

    // The ranges of the stored counts, in one place; loading, the cloud text and the
    // additions all keep to them.
    static constexpr CountRange kGoldRange{0, 999'999'999};   // gold and gems
    static constexpr CountRange kCountRange{0, 99'999};       // keys, tickets, each prop, daily counters
    static constexpr CountRange kSignDayRange{0, kSignCycleDays};
    static constexpr CountRange kSwitchRange{0, 1};           // the stored 0/1 switches
    static constexpr CountRange kSkinRange{0, 2};             // not owned, owned, in use
    static constexpr CountRange kEndlessStarRange{0, kMaxEndlessStars};
    static constexpr CountRange kAnyInt{INT_MIN, INT_MAX};

    // count + value, held inside range (no wrap-around near the largest integer).
    static int addCount(int count, int value, CountRange range);

    // Tests: every static of GameBean and of GameData back to its initial value, the
    // instances gone.
    static void resetStatics();

    // ---- loading ----
    // Created on first use: builds the default level results and loads the stored state.
    static GameBean& instance();
    static bool exists() { return instance_ != nullptr; }
    static void init();
    static void readGameSave();
    static void loadLevel();

    // ---- saves (each one store transaction, writing exactly its keys) ----
    static void savePlayerData();
    static void saveGameData();
    static void saveLevelData();
    static void saveSound();
    static void saveAimGuide();
    static void saveSkinState();
    static void saveEndlessData();
    static void saveSkillData();
    static void saveAdValuesData();
    static void saveRateData();
    static void saveShareStateData();
    static void saveAdsState();
    static void saveSignData();
    static void save3Day();
    static void saveFreeBoxData();
    static void saveAwheelData();
    static void saveXinshouLibao();
    static void saveLoginGameTime();

    // Several save operations as one store transaction, for one outcome that changes what
    // more than one of them covers (a win's gold, stars and next level): nothing is written
    // before commit(), which stores the union of their keys together or, throwing
    // StoreError, none of them.
    class SaveBatch {
    public:
        SaveBatch& playerData() { player_ = true; return *this; }
        SaveBatch& gameData() { game_ = true; return *this; }
        SaveBatch& endlessData() { endless_ = true; return *this; }
        SaveBatch& logOutTime() { logOut_ = true; return *this; } // "logOutTime" from memory
        void commit();

    private:
        bool player_ = false;
        bool game_ = false;
        bool endless_ = false;
        bool logOut_ = false;
    };

    // ---- notices, amounts, queries ----
    static void FuncUpdateHUD();
    static void FuncUpdateTEXT();
    static void addPlayerGolds(int value, bool isUpdate);
    // The same, with the player data stored by the batch's commit instead of at once.
    static void addPlayerGolds(int value, bool isUpdate, SaveBatch& batch);
    static void addPlayerGems(int value, bool isUpdate);
    static int getLevelProgrees();
    static int getEndlessStar();
    static int getEndlessStarMax();
    static float getSkillValue(float value, bool isAdd);
    static bool getIsFristInGame();
    // The interface language for a device language tag ("zh-TW" -> zhtw, "it" -> english).
    static Language languageForSystemTag(std::string_view tag);

    // ---- cloud text ----
    static std::string getLocalSaveValue();
    // Applies a cloud text and stores every value it restored in one transaction. An empty
    // text changes nothing. A text that lacks a member or holds a value that does not fit
    // is rejected as a whole (logged, state untouched) and the answer is false.
    static bool setCloudData(std::string_view data);

    // ---- daily rules and timers ----
    static bool getInsterstitialCdReady(); // a true answer starts the next cool-down
    static void setInsterstitialCdTime();
    static bool getIsFreeBoxCdDone();
    // At the lobby's start: the offline earnings, and once per run a notice when part of
    // the save was found damaged.
    static void showOffLine();
    // The cool-downs the lobby and the wheel start. The first two change memory only (the
    // caller stores the ad values); the free box stores its time.
    static void startFreeGoldCd();     // one more free-gold video watched today
    static void startAwheelVideoCd();  // a video spin of the wheel was taken
    static void startFreeBoxCd();      // the free box was opened by a video

private:
    class Save; // one store transaction that leaves damaged texts alone while loading

    GameBean();
    static void dayChangePass();
    // Stored values by kind. An absent key gives the default; a value of another kind or
    // outside its range is damage: reported, kept aside, and the default used in memory.
    static eng::DateTime readTime(std::string_view key);
    static int readStoredInt(std::string_view key, int def, CountRange range = kAnyInt);
    static float readStoredFloat(std::string_view key, float def);
    // The stored text, def when absent, nothing (reported) when the key holds another kind.
    static std::optional<std::string> readStoredText(std::string_view key, std::string_view def, std::string_view expected);
    static void reportDamaged(std::string_view key, std::string_view text, std::string_view problem);
    static void readBackAmounts();

    static void writePlayerData(Save& save);
    static void writeGameData(Save& save);
    static void writeLevelData(Save& save);
    static void writeSkinState(Save& save);
    static void writeEndlessData(Save& save);
    static void writeSkillData(Save& save);
    static void writeSignData(Save& save);

    static inline std::unique_ptr<GameBean> instance_;
};

} // namespace game
