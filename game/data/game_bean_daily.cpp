// GameBean: the day-change pass that runs while the state loads, the cool-downs, and the
// check of the time spent away.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/data/game_bean.h"
#include "game/data/game_bean_save.h"
#include "game/screens/tips_control.h"

namespace game {

namespace {

eng::DateTime now() { return eng::Engine::current().clock().now(); }

} // namespace

void GameBean::dayChangePass() {
    const eng::DateTime today = now();
    // A day counts only once today's date is past the latest time any start has seen, so a
    // clock set back and then forward opens no day twice. Absent or damaged, every day counts.
    const eng::DateTime seenBefore = readTime("latestSeenTime");
    const bool pastSeen = eng::daysBetween(seenBefore, today) >= 1;
    const eng::DateTime seen = std::max(seenBefore, today);
    state_.latestSeen = seen;
    const auto newDay = [&](eng::DateTime since) { return pastSeen && eng::daysBetween(since, today) >= 1; };

    // 1. A new ad day: both videos available at once, today's allowances refilled.
    if (newDay(time_ad)) {
        adsWatchValues = 0;
        adsCdTime = today;
        adsAwheelCdTime = today;
        clickShopTodayCount = 0;
        adsAwheelFreeState = 0;
        endlessEnterTicket = endlessEnterTicketMax;
        endlessGetEnterTicket = endlessGetEnterTicketMax;
        Save save;
        save.setInt("endlessEnterTicket", endlessEnterTicket);
        save.setInt("endlessGetEnterTicket", endlessGetEnterTicket);
        save.commit();
    }

    // 2. A new sign-in day; a finished 15-day cycle starts again.
    if (newDay(signTime)) {
        if (signDay > kSignCycleDays - 1) signDay = 0;
        isSignToDay = 0;
    }

    // 3. Login streak. A clock set back keeps it, and the streak's day stays the latest one
    // seen, so the days after it still follow on.
    const int days = pastSeen ? eng::daysBetween(login3Day, today) : 0;
    if (days == 1) login3DayCount = addCount(login3DayCount, 1, kCountRange);
    else if (days >= 2) login3DayCount = 0;
    login3Day = seen;
    if (login3DayCount == 2 && links.trackLogin3Days) links.trackLogin3Days();
    {
        Save save;
        save.setTime("login3Day", login3Day);
        save.setInt("login3DayCount", login3DayCount);
        save.setTime("latestSeenTime", seen);
        save.commit();
    }

    // 4. Lucky-wheel day.
    if (newDay(awheelTime)) awheelGetAwradsCount = 0;
    awheelTime = today;
    saveAwheelData();

    // 5. Stores today as the next pass's reference.
    saveAdValuesData();
}

bool GameBean::getInsterstitialCdReady() {
    if (getLevelProgrees() < kInterstitialFreeLevels) return false;
    if (adsInsterstitialCdTime < now()) {
        setInsterstitialCdTime();
        return true;
    }
    return false;
}

void GameBean::setInsterstitialCdTime() { adsInsterstitialCdTime = now().addMinutes(adsInsterstitialCd); }

bool GameBean::getIsFreeBoxCdDone() { return dt_FreeBoxCd < now(); }

void GameBean::startFreeGoldCd() {
    adsWatchValues = addCount(adsWatchValues, 1, kCountRange);
    const int minutes = adsWatchValues < kFreeGoldWatchesBeforeLongCd ? cdTime : cdTime2;
    adsCdTime = now().addMinutes(minutes);
}

void GameBean::startAwheelVideoCd() { adsAwheelCdTime = now().addMinutes(kAwheelVideoCdMinutes); }

void GameBean::startFreeBoxCd() {
    dt_FreeBoxCd = now().addHours(time_freeBoxCd);
    saveFreeBoxData();
}

void GameBean::showOffLine() {
    if (!state_.damageTold && !damagedKeys.empty() && TipsControl::instance) {
        TipsControl::instance->showCloudTips("key_saveDamaged");
        state_.damageTold = true;
    }
    if (isFristInGame == 0) return;
    // An unknown time away earns nothing, rather than the most.
    const std::optional<std::string> text = readStoredText("logOutTime", "0", "a tick count");
    if (!text) return;
    const auto left = eng::DateTime::parseTickText(*text);
    if (!left) {
        reportDamaged("logOutTime", *text, "not a tick count");
        return;
    }
    logOutTime = *left;
    const double seconds = eng::secondsBetween(logOutTime, now());
    const double minutes = std::min(seconds / 60.0, kOfflineMinutesMax);
    if (minutes > kOfflineMinutesMin && TipsControl::instance) {
        TipsControl::instance->showOffline(static_cast<int>(minutes),
                                           std::chrono::seconds(static_cast<int64_t>(std::floor(seconds))));
    }
}

} // namespace game
