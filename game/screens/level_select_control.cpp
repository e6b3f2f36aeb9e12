/*
 * Builds one chapter's level buttons from a template, spreads them over sideways-sliding pages and
 * shows one page at a time. On start, buildLevels fills the pages and picks the first one to show,
 * then showChapterLook adds background and name. Arrow clicks and finished drags both end in
 * actionViewMove, which slides two pages with tweens; a drag that doesn't turn the page goes
 * through resetViewPosition. curChapter holds the page in view, not a chapter, and isMoveAction
 * blocks page turns and drag steps until the running slide ends. The static instance lets the drag
 * area and the level buttons reach this screen.
 */
#include "game/screens/level_select_control.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/anim/tween_system.h"
#include "engine/assets/asset_root.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/data/language_mananger.h"
#include "game/screens/game_layouts.h"
#include "game/screens/level_select_drag_control.h"
#include "game/screens/level_select_item_control.h"
#include "game/screens/screen_window.h"
#include "game/shell/load_scene.h"
#include "game/shell/music_control.h"

namespace game {

namespace {

int levelCount() { return static_cast<int>(GameBean::levelBeanList.size()); }

// No range check here: the index must lie within levelBeanList.
int levelStar(int index) { return GameBean::levelBeanList[size_t(index)].levelStar; }

} // namespace

void LevelSelectControl::registerScene(eng::SceneManager& scenes) {
    ScreenWindow::registerScene<LevelSelectControl>(scenes, std::string(sceneNameText(SceneName::LevelSelect)), "level_select");
}

// The division rounds up, so a started chapter counts: 90 levels give (90 + 39) / 40 = 3 chapters,
// and the ID is kept within 0 to 2. An empty table still counts as one chapter, which keeps the
// clamp's upper bound from falling below its lower one.
int LevelSelectControl::shownChapter() {
    const int chapters = std::max(1, (levelCount() + kChapterLevels - 1) / kChapterLevels);
    return std::clamp(GameBean::currentChapterID, 0, chapters - 1);
}

void LevelSelectControl::bind(const eng::LayoutBinder& b) {
    p_back = &b.object("p_back");
    b.bind("levelItem", levelItem);
    b.bind("b_left", b_left);
    b.bind("b_right", b_right);
    b.bind("pointList", pointList, kPages);
    b.bind("view_list", view_list, kPages);
    b.bind("pointLight", pointLight);
    b.bind("point_left", point_left);
    b.bind("point_right", point_right);
    b.bind("i_back", i_back);
    b.bind("t_chapterName", t_chapterName);
    b.click("b_close", this, &LevelSelectControl::click_close);
    b.click("b_left", this, &LevelSelectControl::OnClick_ViewLeftMove);
    b.click("b_right", this, &LevelSelectControl::OnClick_ViewRightMove);
    // The binder is narrowed to the template, so the button's widget names are looked up below it.
    // This comes before buildLevels, which expects the component on each copy.
    levelItem->addComponent<LevelSelectItemControl>()->bindWidgets(eng::LayoutBinder(b.layout(), levelItem.get()));
    b.object("view_pages").addComponent<LevelSelectDragControl>();
}

void LevelSelectControl::onCreated() { instance = this; }

void LevelSelectControl::onDestroyed() {
    // A newer selection may already have registered itself; its pointer must survive the end of
    // this one.
    if (instance == this) instance = nullptr;
}

void LevelSelectControl::onStarted() {
    buildLevels();
    showChapterLook();
}

// Level IDs run through the chapter page by page: in chapter 1, page 2, slot 3 the ID is 40 + 8 *
// 2 + 3 = 59. The screen opens on page 0 when neither rule for choosing a page applies.
void LevelSelectControl::buildLevels() {
    eng::Engine& engine = eng::Engine::current();
    const int chapter = shownChapter();
    const int first = kChapterLevels * chapter;
    const int progress = GameBean::getLevelProgrees();
    int shown = 0;
    for (int i = 0; i < kPages; ++i) {
        for (int k = 0; k < kPageLevels; ++k) {
            const int levelID = first + kPageLevels * i + k;
            // Leaves just the inner loop; later pages stop at their first slot. It also comes
            // before the star lookup below, so an empty table is never indexed.
            if (levelID >= levelCount()) break; // a short last chapter: the rest stays empty
            // The chapter's last level won: its last page; else the page of the next level.
            const bool endExists = first + kChapterLevels - 1 < levelCount();
            // A short chapter is judged by the table's last level. With 90 levels, chapter 2
            // starts at 80 and ends at 89; once 89 has a star, each pass sets shown to its own
            // page, so the last pass leaves page 1, where level 89 sits.
            const int endIndex = endExists ? first + kChapterLevels - 1 : levelCount() - 1;
            const int candidate = endExists ? kPages - 1 : i;
            if (levelStar(endIndex) >= 1) shown = candidate;
            else if (levelID == progress) shown = i;

            eng::Object* copy = engine.instantiate(*levelItem, view_list[size_t(i)].get());
            copy->name = "b_level_" + std::to_string(levelID + 1);
            copy->localScale = {1.f, 1.f, 1.f};
            if (eng::RectLayout* rect = eng::RectLayout::of(*copy)) {
                // Centres the grid on the page: the columns lie at -165 and 165, the rows at 318,
                // 106, -106 and -318 from top to bottom.
                const float x = (static_cast<float>(k % kColumns) - 0.5f) * kColumnStep;
                const float y = (1.5f - static_cast<float>(k / kColumns)) * kRowStep;
                rect->setAnchoredPosition({x, y});
            }
            auto* item = copy->getComponent<LevelSelectItemControl>();
            item->setData(levelID);
            copy->setActive(true);
            items.emplace_back(item);
        }
    }
    // Earlier pages wait on the left and later ones on the right, so a turn in either direction
    // brings in a page from the correct side.
    for (int i = 0; i < kPages; ++i) setPageX(i, i < shown ? leftX() : i > shown ? rightX() : 0.f);
    curChapter = shown;
    placePointLight();
    updateButton();
}

// The chapter's picture behind the pages, where the chapter has one; else the plain fill.
void LevelSelectControl::showChapterLook() {
    const int number = shownChapter() + 1;
    const std::string sprite = "chapter/select_" + std::to_string(number);
    eng::Image* back = i_back.get();
    if (!back) return;
    // Looking up the file or loading the sprite may throw. The error is logged and the screen goes
    // on with its name text, since a background is not worth losing the selection for.
    try {
        if (std::filesystem::exists(eng::AssetRoot::global().file("art/" + sprite, ".svg"))) {
            back->sprite = GameLayouts::builder().sprite(sprite);
            back->color = eng::kWhite;
        }
    } catch (const std::exception& e) {
        eng::Engine::current().log().error(std::string("level selection background: ") + e.what());
    }
    refreshText();
}

// Each button reads its stars and lock again under the ID it already has. Buttons are not rebuilt
// and the page in view stays.
void LevelSelectControl::refresh() {
    for (const eng::Ref<LevelSelectItemControl>& item : items) {
        if (LevelSelectItemControl* i = item.get()) i->setData(i->levelID);
    }
}

void LevelSelectControl::refreshText() {
    eng::Text* name = t_chapterName.get();
    if (!name) return;
    try {
        name->text = LanguageMananger::getText("key_chapterName_" + std::to_string(shownChapter() + 1));
    } catch (const std::exception&) {
        // A chapter without a name keeps the layout's text.
    }
}

void LevelSelectControl::click_close() {
    MusicControl::sound(SoundName::ui_click);
    close();
}

// The first page has no left arrow and the last no right one. It reads curChapter, so it must run
// after a turn has changed it.
void LevelSelectControl::updateButton() {
    if (eng::Object* left = b_left.get()) left->setActive(curChapter != 0);
    if (eng::Object* right = b_right.get()) right->setActive(curChapter != static_cast<int>(view_list.size()) - 1);
}

// A negative dir goes to the previous page, a positive one to the next. From page 2 with dir 1,
// page 2 slides to leftX, page 3 slides to 0 and curChapter becomes 3. Requests during a slide or
// past either end change nothing.
void LevelSelectControl::actionViewMove(int dir) {
    if (isMoveAction || dir == 0) return;
    const int next = curChapter + (dir < 0 ? -1 : 1);
    if (next < 0 || next >= static_cast<int>(view_list.size())) return;
    isMoveAction = true;
    // Both slides take the same time, so one of them is enough to release isMoveAction.
    movePage(curChapter, dir < 0 ? rightX() : leftX(), true);
    movePage(next, 0.f, false);
    // Changed at the start of the slide, so the dot and the arrows already match the arriving page
    // while it moves.
    curChapter = next;
    placePointLight();
}

void LevelSelectControl::OnClick_ViewLeftMove() {
    actionViewMove(-1);
    updateButton();
    MusicControl::sound(SoundName::ui_click);
}

void LevelSelectControl::OnClick_ViewRightMove() {
    actionViewMove(1);
    updateButton();
    MusicControl::sound(SoundName::ui_click);
}

// The delta is in reference units, already divided by the canvas scale. Moving both neighbours by
// the same amount keeps their distance to the current page, so either can come into view.
void LevelSelectControl::MoveView(eng::Vec2 delta) {
    if (isMoveAction) return;
    moveOffx += delta.x;
    // The pages follow the finger.
    for (int page : {curChapter - 1, curChapter, curChapter + 1}) {
        if (page >= 0 && page < static_cast<int>(view_list.size())) setPageX(page, pageX(page) + delta.x);
    }
}

// An offset of 120 on page 2 turns to page 1, while -80 springs back; exactly 100 does too. A long
// drag past the first or last page has nothing to turn to and also springs back. Turns go through
// the arrow handlers, which update the arrows and play the click.
void LevelSelectControl::MoveViewEnd() {
    const int last = static_cast<int>(view_list.size()) - 1;
    if (std::abs(moveOffx) > kTurnDistance) {
        if (moveOffx > 0.f) {
            if (curChapter > 0) OnClick_ViewLeftMove();
            else resetViewPosition(-1);
        } else {
            if (curChapter < last) OnClick_ViewRightMove();
            else resetViewPosition(1);
        }
    } else {
        resetViewPosition(moveOffx > 0.f ? 1 : -1);
    }
    // Cleared after the branches that read it, so the next drag starts counting from zero.
    moveOffx = 0.f;
}

// Brings the current page back to the centre and one neighbour to its waiting place: the next page
// for a negative dir, the previous one for a positive dir. A neighbour that doesn't exist is
// skipped.
void LevelSelectControl::resetViewPosition(int dir) {
    isMoveAction = true;
    movePage(curChapter, 0.f, true);
    if (dir < 0 && curChapter + 1 < static_cast<int>(view_list.size())) movePage(curChapter + 1, rightX(), false);
    if (dir > 0 && curChapter > 0) movePage(curChapter - 1, leftX(), false);
}

LevelSelectItemControl* LevelSelectControl::item(int levelID) const {
    for (const eng::Ref<LevelSelectItemControl>& i : items) {
        if (i && i->levelID == levelID) return i.get();
    }
    return nullptr;
}

// The page must be a valid index of view_list; callers check this first.
float LevelSelectControl::pageX(int page) const {
    eng::RectLayout* rect = eng::RectLayout::of(*view_list[size_t(page)]);
    return rect ? rect->anchoredPosition().x : 0.f;
}

void LevelSelectControl::setPageX(int page, float x) {
    if (eng::RectLayout* rect = eng::RectLayout::of(*view_list[size_t(page)])) rect->setAnchoredPosition({x, rect->anchoredPosition().y});
}

// Only x changes; linear, in moveSpeed seconds. `endsMove`: its end lets the pages move again.
void LevelSelectControl::movePage(int page, float x, bool endsMove) {
    eng::Object& pageObject = *view_list[size_t(page)];
    // The slide starts from the page's present x, so a page let go in mid-drag carries on from
    // where the finger left it.
    eng::Tween move = eng::TweenSystem::of(eng::Engine::current())
                          .value(pageObject, [this, page] { return pageX(page); },
                                 [this, page](float v) { setPageX(page, v); }, x, moveSpeed)
                          .ease(eng::Ease::Linear);
    if (endsMove) {
        // The screen can be gone before the slide ends, so the callback holds a Ref and tests it
        // before writing.
        move.onComplete([alive = eng::Ref<LevelSelectControl>(this)] {
            if (alive) alive->isMoveAction = false;
        });
    }
}

void LevelSelectControl::placePointLight() {
    eng::Object* light = pointLight.get();
    if (!light || curChapter >= static_cast<int>(pointList.size())) return;
    // The marker becomes a child of the page's dot and is then centred on it at its own size, so
    // it needs no coordinates for each dot.
    light->setParent(pointList[size_t(curChapter)].get(), false);
    if (eng::RectLayout* rect = eng::RectLayout::of(*light)) {
        rect->placeAt({0.5f, 0.5f}, {0.f, 0.f}, rect->sizeDelta());
    }
}

// The layout's marker object sets the waiting place; -750 serves when it has no rectangle.
float LevelSelectControl::leftX() const {
    eng::RectLayout* rect = eng::RectLayout::of(*point_left);
    return rect ? rect->anchoredPosition().x : -750.f;
}

float LevelSelectControl::rightX() const {
    eng::RectLayout* rect = eng::RectLayout::of(*point_right);
    return rect ? rect->anchoredPosition().x : 750.f;
}

// Covers every Ref the class declares, including those inside the lists. A Ref left out would not
// be passed to the remapper.
void LevelSelectControl::visitRefs(eng::RefRemap& remap) {
    remap(p_back);
    remap(levelItem);
    remap(b_left);
    remap(b_right);
    remap(pointList);
    remap(view_list);
    remap(pointLight);
    remap(point_left);
    remap(point_right);
    remap(i_back);
    remap(t_chapterName);
    remap(items);
}

} // namespace game
