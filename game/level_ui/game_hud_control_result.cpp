// The HUD's score display and the level results: stars as the score grows, and what a
// win, an endless result or a loss records into the player state before its panel opens.
#include <algorithm>
#include <string>

#include "engine/anim/tween_system.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/platform/ad_platform.h"
#include "game/platform/rewarded_video.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_center.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

// Shared by the bar and the number, so both arrive at a new score together.
constexpr double kScoreCountSeconds = 0.3;
constexpr int kPropKinds = 6;
// The wait before the details appear when no result animation plays.
constexpr double kDetailsDelaySeconds = 0.6;

void show(const eng::Ref<eng::Object>& object, bool visible) {
    if (eng::Object* o = object.get()) o->setActive(visible);
}

void setText(const eng::Ref<eng::Text>& text, std::string value) {
    if (eng::Text* t = text.get()) t->text = std::move(value);
}

// A boss win's prop icon: of its icons only the drawn prop's shows, with its count.
void showPropIcon(const eng::Ref<eng::Object>& holder, int prop) {
    // Children are matched by name, so prop 2 shows the child "Prop 2". A child without an image
    // is left as it is.
    eng::Object* icon = holder.get();
    if (!icon) return;
    const std::string shown = "Prop " + std::to_string(prop);
    for (eng::Object* child : icon->children()) {
        if (child->getComponent<eng::Image>()) child->setActive(child->name == shown);
    }
}

void setPropCount(const eng::Ref<eng::Object>& holder, const char* count) {
    eng::Object* icon = holder.get();
    eng::Object* label = icon ? icon->findChild("Prop Count") : nullptr;
    if (eng::Text* text = label ? label->getComponent<eng::Text>() : nullptr) text->text = count;
}

// The marks light in order; one jump of the score may light several.
int lightMarks(std::vector<eng::Ref<eng::Object>>& marks, const int* thresholds, int count, int scores, int stars) {
    // With thresholds 100, 200 and 300 and a jump from 0 to 250, marks 0 and 1 light and the
    // result is 2. A score below the next threshold returns the old star count.
    for (int i = 0; i < count; ++i) {
        eng::Object* mark = i < static_cast<int>(marks.size()) ? marks[size_t(i)].get() : nullptr;
        // A mark's own active state records whether it was reached. Where the layout lacks the
        // mark, the star count stands in for it.
        const bool hidden = mark ? !mark->activeSelf() : stars <= i;
        if (hidden && scores >= thresholds[i]) {
            if (mark) mark->setActive(true);
            stars = i + 1;
        }
    }
    return stars;
}

} // namespace

// The stored record of the level at currentLevelID, or null in the other game modes and for an id
// outside the list. It follows currentLevelID, so a caller that advances the id must fetch the
// record first.
LevelBean* GameHUDControl::levelBean() const {
    if (GameBean::selectGameMode != 0 || _currentLevelID < 0) return nullptr;
    const int id = GameBean::currentLevelID;
    if (id < 0 || id >= static_cast<int>(GameBean::levelBeanList.size())) return nullptr;
    return &GameBean::levelBeanList[size_t(id)];
}

// Moves each star's parent and not the star, because the star's active state already means
// "reached" to lightMarks. With star1 at 200, star3 at 800 and a bar 400 wide, the first mark sits
// at 100.
void GameHUDControl::placeStarMarks() {
    eng::Image* bar = i_progress.get();
    eng::RectLayout* barRect = bar ? bar->layout() : nullptr;
    if (!barRect) return;
    bar->fillAmount = 0.f;
    const float width = barRect->size().x;
    auto place = [&](size_t mark, float fraction) {
        eng::Object* holder = mark < i_stars.size() && i_stars[mark] ? i_stars[mark]->parent() : nullptr;
        eng::RectLayout* rect = holder ? eng::RectLayout::of(*holder) : nullptr;
        if (!rect) return;
        holder->setActive(true);
        rect->setAnchoredPosition({fraction * width, rect->anchoredPosition().y});
    };
    if (GameBean::selectGameMode == 1) {
        // The last mark stays at the bar's end; the others sit where their scores are.
        const float top = float(winEndlessScores.back());
        for (size_t i = 0; i + 1 < winEndlessScores.size(); ++i) place(i, float(winEndlessScores[i]) / top);
        if (i_stars.size() >= winEndlessScores.size() && i_stars.back()) {
            if (eng::Object* last = i_stars.back()->parent()) last->setActive(true);
        }
    } else if (levelData.star3 > 0) {
        // Only the first two marks move. The check above keeps a level without a third threshold
        // from dividing by zero.
        place(0, float(levelData.star1) / float(levelData.star3));
        place(1, float(levelData.star2) / float(levelData.star3));
    }
}

// Lights the marks immediately, while the bar and the number run towards the score over
// kScoreCountSeconds.
void GameHUDControl::setScores(int scores) {
    // The bar is full at the top score, so each mark is reached as the fill meets it.
    float top = float(levelData.star3);
    // Endless play has five marks and takes its top from the last entry of winEndlessScores; other
    // levels have three.
    if (GameBean::selectGameMode == 1) {
        currLevelStar = lightMarks(i_stars, winEndlessScores.data(), 5, scores, currLevelStar);
        top = float(winEndlessScores.back());
        stepEndlessDiff(scores);
    } else {
        const int thresholds[3] = {levelData.star1, levelData.star2, levelData.star3};
        currLevelStar = lightMarks(i_stars, thresholds, 3, scores, currLevelStar);
    }
    eng::TweenSystem& tweens = eng::TweenSystem::of(engine());
    if (eng::Image* bar = i_progress.get()) {
        // A running fill is stopped first, or two tweens would write the same bar.
        tweens.killAll(bar->object());
        // A score past the top keeps the bar full, and a top of 0 leaves it empty.
        tweens.fill(*bar, top > 0.f ? std::clamp(float(scores) / top, 0.f, 1.f) : 0.f, kScoreCountSeconds);
    }
    eng::Text* label = t_scores.get();
    if (!label) return;
    // The new count starts from the number on screen: if a run to 200 is stopped at 130 by a score
    // of 260, it continues from 130 to 260.
    tweens.killAll(label->object());
    // Only `this` is held, so the callback fits in the function without a heap block.
    tweens.countInt(label->object(), shownScore_, scores, kScoreCountSeconds, [this](int64_t v) {
             shownScore_ = static_cast<int>(v);
             if (eng::Text* t = t_scores.get()) t->text = std::to_string(v);
         }).ease(eng::Ease::ExpoOut);
}

// Shows the panel and changes the player state along the way; the commit on the last line stores
// it all. The level's record and its old stars are read before currentLevelID moves on.
void GameHUDControl::showWin() {
    if (MusicControl* music = MusicControl::instance) music->stopMusic();
    // Drawn on each win but granted only after a boss. The indices are kept because
    // getDoubleRewarde grants the same two props again. Both draws may give the same kind, which
    // then rises by two.
    _getProp1Index = engine().random().range(0, kPropKinds);
    _getProp2Index = engine().random().range(0, kPropKinds);
    const bool boss = gameMode == 3;
    // A boss win counts as three stars whatever the score was.
    if (boss) currLevelStar = 3;
    show(i_prop1, boss);
    show(i_prop2, boss);
    if (boss) {
        showPropIcon(i_prop1, _getProp1Index);
        showPropIcon(i_prop2, _getProp2Index);
        setPropCount(i_prop1, "x1");
        setPropCount(i_prop2, "x1");
    }
    if (GameBean::getInsterstitialCdReady()) VornPlatform::ShowInterstitial("GameWin", false);
    SoundCenter::play(engine(), "SC 4", &SoundCenter::Win);

    LevelBean* bean = levelBean();
    // 0 means the level had no stars before this win, and also covers a level without a record.
    // This copy stays unchanged when the new stars are stored below.
    const int storedStars = bean ? bean->levelStar : 0;
    if (storedStars == 0) {
        GameBean::rate_playLevelCount -= 1;
        // The fifth level's first win asks first; later first wins count down to the next ask.
        if ((GameBean::currentLevelID == 4 || GameBean::rate_playLevelCount == 0) && TipsControl::instance) {
            TipsControl::instance->showRate();
        }
    }
    // Level ids count from 0, the tracked numbers from 1.
    const std::string levelNumber = std::to_string(_currentLevelID + 1);
    VornPlatform::FirebaseTrackLevelEvent(ADPlatform::FireBase_PassGamelevel_N, levelNumber);

    show(b_doubleAds, VornPlatform::HasVideo(ADPlatform::PAGE_FREE));
    show(view_win_infor, false);
    show(p_win, true);
    backKeyQuits(p_win);
    setText(t_goldNum, "x" + std::to_string(levelData.reward));
    // Hidden first because the icon also serves as a record: getDoubleRewarde gives a second key
    // only if it is showing.
    show(i_key, false);
    // Everything the win grants is stored in one commit, so no part of it can be earned twice.
    GameBean::SaveBatch save;
    GameBean::addPlayerGolds(levelData.reward, true, save);
    if (boss) {
        GameBean::playerProp[size_t(_getProp1Index)] += 1;
        GameBean::playerProp[size_t(_getProp2Index)] += 1;
    }

    // The stars light one by one with the animation; without it, all at once.
    for (const eng::Ref<eng::Object>& star : winStars) show(star, false);
    // playResult returns false when it can't play the animation; the stars and the details are
    // then shown from here.
    if (!playResult(spine_win, "UI_shengli_" + std::to_string(currLevelStar) + "xingtan")) {
        for (size_t i = 0; i < winStars.size(); ++i) show(winStars[i], static_cast<int>(i) < currLevelStar);
        startRoutine(showLater(view_win_infor));
    }
    constexpr std::string_view kStarEvents[] = {ADPlatform::FireBase_GetOnestarlevel_N,
                                                ADPlatform::FireBase_GetTwostarlevel_N,
                                                ADPlatform::FireBase_GetThreestarlevel_N};
    // The events are indexed from 0, and a win with no stars has none.
    if (currLevelStar >= 1 && currLevelStar <= 3) {
        VornPlatform::FirebaseTrackLevelEvent(kStarEvents[currLevelStar - 1], levelNumber);
    }

    // From here on currentLevelID names the next level, while bean still points to the one just
    // won. With 50 levels, winning id 49 makes it 50, which has no level, so the next button goes.
    GameBean::currentLevelID += 1;
    if (GameBean::currentLevelID >= static_cast<int>(GameData::instance().levelData.size())) show(b_next, false);
    // The key is for reaching three stars the first time: going from 2 to 3 earns one, winning
    // again with 3 stored doesn't.
    if (storedStars <= 2 && currLevelStar == 3) {
        show(i_key, true);
        GameBean::playerKeyNum += 1;
        SoundCenter::play(engine(), "SC 8", &SoundCenter::Get_key);
    }
    // A worse replay never lowers the stored stars.
    if (bean) bean->levelStar = std::max(bean->levelStar, currLevelStar);
    trackLevelProgress();
    // The pre-level props were for this level only; showLose leaves the selection in place.
    prop_select = {};
    // Has to stay last, so the new level id, key and stars go into the same commit as the gold and
    // props.
    save.gameData().commit();
}

// The endless counterpart of showWin: gold, perhaps a key and the best star count, but no change
// of level.
void GameHUDControl::showWinEndless() {
    if (MusicControl* music = MusicControl::instance) music->stopMusic();
    show(p_winEndless, true);
    show(i_keyEndless, false);
    const int k = currLevelStar;
    for (const eng::Ref<eng::Object>& star : endlessStars) show(star, false);
    if (!playResult(spine_winEndless, "UI_wujin_" + std::to_string(k) + "xingtan")) {
        for (size_t i = 0; i < endlessStars.size(); ++i) show(endlessStars[i], static_cast<int>(i) < k);
    }
    // Up to one star earns winEndlessGold_1, two to four earn winEndlessGold_2, and five earn
    // winEndlessGold_3 with a bonus for the points beyond.
    int gold = winEndlessGold_1;
    if (k >= 2 && k <= 4) gold = winEndlessGold_2;
    if (k == 5) {
        show(i_keyEndless, true);
        GameBean::playerKeyNum += 1;
        SoundCenter::play(engine(), "SC 8", &SoundCenter::Get_key);
        gold = winEndlessGold_3;
        // Without a turret the score reads as 0, which adds no bonus.
        const int score = currentBonuseCenter && currentBonuseCenter->currentCop ? currentBonuseCenter->currentCop->Score : 0;
        const int fifthStar = winEndlessScores.back();
        // Integer division pays for whole steps only. If a step were 100 points worth 10 gold, 250
        // points beyond the fifth star would add 20.
        if (score >= fifthStar) gold += (score - fifthStar) / winEndlessGold_more * winEndlessGold_Add;
        // The cap covers base and bonus together, and only for five stars.
        gold = std::min(gold, winEndlessGold_AddMax);
    }
    setText(t_goldEndlessNum, "x" + std::to_string(gold));
    GameBean::SaveBatch save;
    GameBean::addPlayerGolds(gold, true, save);
    if (_currentLevelID >= 0) {
        std::vector<int>& best = GameBean::endlessStarCollect;
        // The list grows on demand: id 4 with two entries makes it five long, the new ones 0.
        if (static_cast<int>(best.size()) <= _currentLevelID) best.resize(size_t(_currentLevelID) + 1, 0);
        best[size_t(_currentLevelID)] = std::max(best[size_t(_currentLevelID)], k);
    }
    save.endlessData().commit();
}

// Milestones of the chapter: the third, ninth and forty-first level won in a row from the first.
void GameHUDControl::trackLevelProgress() {
    // Only the exact lengths count, so a run of 4 sends nothing. showWin calls this after storing
    // the stars, so the level just won already has them.
    switch (GameBean::getLevelProgrees()) {
    case 3:
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Level3_Event, ADPlatform::FireBase_Level3_Event);
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Level3_User, ADPlatform::FireBase_Level3_User);
        break;
    case 9:
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Level9_Event, ADPlatform::FireBase_Level9_Event);
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Level9_User, ADPlatform::FireBase_Level9_User);
        break;
    case 41:
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Level41_Event, ADPlatform::FireBase_Level41_Event);
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Level41_User, ADPlatform::FireBase_Level41_User);
        break;
    default:
        break;
    }
}

// Nothing is granted and currentLevelID stays, so a replay after a loss meets the same level.
void GameHUDControl::showLose() {
    if (MusicControl* music = MusicControl::instance) music->stopMusic();
    if (GameBean::getInsterstitialCdReady()) VornPlatform::ShowInterstitial("GameLose", false);
    VornPlatform::FirebaseTrackLevelEvent(ADPlatform::FireBase_FailsGamelevel_N, std::to_string(_currentLevelID + 1));
    show(view_lose_infor, false);
    show(p_lose, true);
    backKeyQuits(p_lose);
    if (!playResult(spine_lose, "UI_shibai_tanchu")) startRoutine(showLater(view_lose_infor));
    GameBean::savePlayerData();
}

// The details follow once the panel's stars have had their moment.
eng::Routine GameHUDControl::showLater(eng::Ref<eng::Object> details) {
    // The reference is taken by value because the routine outlives the call that started it. A
    // panel that has gone by then is skipped by show.
    co_await eng::realSeconds(kDetailsDelaySeconds);
    show(details, true);
}

// Takes the real result path with full stars, so the rewards are granted and saved as well.
void GameHUDControl::debug_toWin() {
    if (GameBean::selectGameMode == 1) {
        currLevelStar = 5;
        showWinEndless();
    } else {
        currLevelStar = 3;
        showWin();
    }
    // The chains stand still under the panel, as after a real win.
    startRoutine(pauseBall());
}

// showWin has already advanced currentLevelID, so it names the level to enter, not the one just
// won.
void GameHUDControl::click_nextLevel() {
    MusicControl::sound(SoundName::ui_click);
    const std::vector<LevelData>& levels = GameData::instance().levelData;
    const int count = static_cast<int>(levels.size());
    // With 50 levels, an id of 50 goes back to 49 before the lobby opens.
    if (GameBean::currentLevelID < 0 || GameBean::currentLevelID >= count) {
        // Past the last level: the lobby, remembering the last level as the one reached.
        GameBean::currentLevelID = std::max(count - 1, 0);
        click_quit();
        return;
    }
    if (levels[size_t(GameBean::currentLevelID)].gameMode == 3) loadLevel(); // a boss level has no information panel
    else LoadScene::loadSceneAdd(std::string(sceneNameText(SceneName::LevelInfor)));
}

// Endless play restarts through replayEndless; otherwise gameMode, that of the level just played,
// decides whether the information panel comes first.
void GameHUDControl::click_replay() {
    MusicControl::sound(SoundName::ui_click);
    if (GameBean::selectGameMode == 1) {
        replayEndless();
        return;
    }
    if (gameMode == 3) loadLevel();
    else LoadScene::loadSceneAdd(std::string(sceneNameText(SceneName::LevelInfor)));
}

// On a result panel the back key leaves for the lobby, as the pause panel's quit does;
// a panel opened on top of it (the level information) closes first.
void GameHUDControl::backKeyQuits(const eng::Ref<eng::Object>& panel) {
    if (eng::Object* p = panel.get()) {
        FrameworkInit::closeList.emplace_back(p, [hud = eng::Ref<GameHUDControl>(this)] {
            if (hud) hud->click_quit();
        });
    }
}

// Straight into the level at currentLevelID through the loading screen.
void GameHUDControl::loadLevel() {
    // Scene names count from 1, so id 0 loads "Level 1". An id past the end loads the last level,
    // and the inner max keeps the clamp's bounds in order when the list is empty.
    const int count = static_cast<int>(GameData::instance().levelData.size());
    const int number = std::clamp(GameBean::currentLevelID + 1, 1, std::max(count, 1));
    GameBean::selectGameMode = 0;
    VornPlatform::FirebaseTrackLevelEvent(ADPlatform::FireBase_EnterGamelevel_N, std::to_string(GameBean::currentLevelID + 1));
    LoadScene::loadSceneLoadingHUD("Level " + std::to_string(number));
}

// Only starts the video; getDoubleRewarde, handed over as the callback, does the granting. If no
// video starts, nothing is tracked.
void GameHUDControl::click_doubleRewarde() {
    MusicControl::sound(SoundName::ui_click);
    if (!RewardedVideo::show(ADPlatform::PAGE_FREE, this, &GameHUDControl::getDoubleRewarde)) return;
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_ClickDoubleAD);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_TotalRewardAds_Event, ADPlatform::FireBase_TotalRewardAds_Event);
}

// showWin has already paid the reward once, so this adds it once more while the label shows the
// sum: for a reward of 50 it reads "x100" and 50 is added. The button goes so the offer can't be
// taken again.
void GameHUDControl::getDoubleRewarde() {
    show(b_doubleAds, false);
    setText(t_goldNum, "x" + std::to_string(2 * levelData.reward));
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_FinishDoubleAD);
    VornPlatform::FirebaseTrackResEvent(ADPlatform::FireBase_GetGoldWindouble, std::to_string(2 * levelData.reward));
    GameBean::SaveBatch save;
    GameBean::addPlayerGolds(levelData.reward, true, save);
    // Uses the indices drawn in showWin, so each icon's "x2" matches what was given.
    if (gameMode == 3) {
        GameBean::playerProp[size_t(_getProp1Index)] += 1;
        GameBean::playerProp[size_t(_getProp2Index)] += 1;
        setPropCount(i_prop1, "x2");
        setPropCount(i_prop2, "x2");
    }
    if (i_key && i_key->activeSelf()) GameBean::playerKeyNum += 1;
    save.gameData().commit();
}

} // namespace game
