// The level selection of one chapter, the panel scene "LevelSelect" on top of the lobby:
// its 40 levels on 5 pages of 8, opened on the page of the player's next level (the last
// page once the chapter's last level is won), turned by the arrows or by dragging.
//
//   GameBean::currentChapterID = 0;
//   LoadScene::loadSceneAdd("LevelSelect");
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "game/screens/screen.h"

namespace eng {
class Image;
class Text;
} // namespace eng

namespace game {

class LevelSelectItemControl;

class LevelSelectControl : public Screen {
public:
    static constexpr int kPages = 5;
    static constexpr int kPageLevels = 8;
    static constexpr int kChapterLevels = kPages * kPageLevels;
    static constexpr int kColumns = 2;              // level buttons on a page: 2 across, 4 down
    static constexpr float kColumnStep = 330.f;     // reference units between columns
    static constexpr float kRowStep = 212.f;        // and between rows
    static constexpr float kTurnDistance = 100.f;   // reference units a drag must pass to turn the page

    static inline LevelSelectControl* instance = nullptr;
    static void resetStatics() { instance = nullptr; }
    // "LevelSelect": ui/level_select.json with this screen, loaded on top of the lobby.
    static void registerScene(eng::SceneManager& scenes);
    // The chapter the selection shows: currentChapterID of the player, kept within the
    // chapters the level table has (the first one for a value below it).
    static int shownChapter();

    eng::Ref<eng::Object> p_back;      // the screen's root
    eng::Ref<eng::Object> levelItem;   // template of one level button
    eng::Ref<eng::Object> b_left, b_right;
    std::vector<eng::Ref<eng::Object>> pointList; // page dots
    std::vector<eng::Ref<eng::Object>> view_list; // the pages; level buttons go below them
    eng::Ref<eng::Object> pointLight;  // marks the dot of the page shown
    eng::Ref<eng::Object> point_left, point_right; // where pages left and right of it wait
    eng::Ref<eng::Image> i_back;       // the chapter's background
    eng::Ref<eng::Text> t_chapterName;
    int curChapter = 0;                // the page shown, 0 to 4
    bool isMoveAction = false;         // a page is moving: no other move or drag
    float moveSpeed = 0.25f;           // seconds of every page movement
    float moveOffx = 0.f;              // reference units dragged since the drag began
    std::vector<eng::Ref<LevelSelectItemControl>> items; // the chapter's level buttons

    void bind(const eng::LayoutBinder& binder) override;
    void onCreated() override;
    void onStarted() override;  // the level buttons and the page to show
    void onDestroyed() override;
    void refresh() override;    // the buttons from the player's results
    void refreshText() override;
    void visitRefs(eng::RefRemap& remap) override;

    void click_close();
    void OnClick_ViewLeftMove();
    void OnClick_ViewRightMove();
    // From the drag area: the pages follow the finger; at the drag's end they turn or
    // spring back.
    void MoveView(eng::Vec2 delta);
    void MoveViewEnd();
    void actionViewMove(int dir);
    void resetViewPosition(int dir);
    void updateButton();

    // The level button of `levelID`, if this chapter has it.
    LevelSelectItemControl* item(int levelID) const;
    float pageX(int page) const;

private:
    void buildLevels();
    void showChapterLook();
    void placePointLight();
    void setPageX(int page, float x);
    void movePage(int page, float x, bool endsMove);
    float leftX() const;
    float rightX() const;
};

} // namespace game
