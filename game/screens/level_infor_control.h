// The level information panel, the panel scene "LevelInfor" on top of the lobby or a
// level: the level's number and the stars won, the three pre-level prop slots (taken
// into the level through the HUD's prop_select), a video for one random prop, and the
// play button that starts the level through the loading screen.
//
//   GameBean::currentLevelID = 11;
//   LoadScene::loadSceneAdd("LevelInfor"); // "Level 12" and its props
#pragma once

#include <array>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "game/screens/screen.h"

namespace eng {
class Text;
}

namespace game {

class BuyPropPanel;
class SelectPropControl;

class LevelInforControl : public Screen {
public:
    static constexpr int kPreLevelProps = 3;

    static inline LevelInforControl* instance = nullptr;
    static void resetStatics() { instance = nullptr; }
    // "LevelInfor": ui/level_infor.json with this screen, loaded on top.
    static void registerScene(eng::SceneManager& scenes);

    eng::Ref<eng::Text> t_levelInfor;              // "Level ~" with the level's number
    std::vector<eng::Ref<eng::Object>> starsList;  // stars won on this level
    eng::Ref<eng::Object> i_maskEvent;             // takes every touch once play was pressed
    eng::Ref<eng::Object> t_3starInfor;
    eng::Ref<eng::Object> b_randomPropBack;        // the random-prop video button
    // Where the tutorial points.
    eng::Ref<eng::Object> guide_view_prop, guide_prop_1, guide_prop_2, guide_prop_3, guide_start;
    bool isClickPlay = false;
    eng::Ref<eng::Object> p_levelInfor;            // the panel's root
    std::array<eng::Ref<SelectPropControl>, kPreLevelProps> props;
    eng::Ref<BuyPropPanel> buyPropPanel;

    void bind(const eng::LayoutBinder& binder) override;
    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;
    void refreshText() override;
    void visitRefs(eng::RefRemap& remap) override;

    // Clamps the level to the table, clears the prop choices and shows the level.
    void initLevelInfor();
    void click_closeLevelInfor();
    void click_playGame();
    void click_getRandomProp();
    // The video's reward: one of any of the six props.
    void getReward();

private:
    void showTitle();
    void showVideoButton();
};

} // namespace game
