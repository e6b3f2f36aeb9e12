// Every shipped map where the cannon turns, as its first level builds it in windows of
// every shape the game letterboxes: each round pad the player taps to move the cannon lies
// whole on screen between the HUD's top and bottom bands, under no HUD control, off the
// road, the holes, the cannon at its start and the other pads, and a tap on it takes the
// cannon there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/skeleton_renderer.h"
#include "engine/assets/asset_root.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen_layout.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/control.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "tests/game/scenes/cannon_reach.h"

namespace game {
namespace {

// Windows whose letterboxed screens span the shapes the game shows: the reference phone, a
// small window, a landscape monitor in fullscreen and a tall phone.
struct Window {
    int width, height;
};
constexpr Window kWindows[] = {{750, 1334}, {375, 667}, {1920, 1080}, {1440, 3200}};

// Frames the chains' start rush may take before the HUD takes touches.
constexpr int kRushFrames = 1200;

std::string at(eng::Vec2 p) {
    std::ostringstream out;
    out.precision(3);
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

std::string box(const eng::Rect& r) { return at(r.min()) + " to " + at(r.max()); }

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The screen box of a world box.
eng::Rect onScreen(const eng::Camera& camera, eng::Vec2 lo, eng::Vec2 hi) {
    const eng::Vec2 a = camera.worldToScreen(lo), b = camera.worldToScreen(hi);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

struct Pad {
    std::string name;
    eng::Vec2 centre; // world
    float radius = 0.f; // world: its picture and its touch circle, whichever is larger
    eng::Rect screen;
};

class LevelBaseSpotsTest : public ::testing::Test {
protected:
    void SetUp() override { registerLevelScenes(engine.scenes()); }

    std::vector<Pad> pads(const eng::Camera& camera) {
        std::vector<Pad> found;
        for (int i = 0; eng::Object* spot = engine.find("Base Spot " + std::to_string(i)); ++i) {
            Pad pad{spot->name, spot->position().xy()};
            const eng::Rect picture = spot->getComponent<eng::SpriteRenderer>()->worldBounds();
            const auto* touch = spot->getComponent<eng::CircleCollider>();
            pad.radius = std::max({0.5f * picture.width, 0.5f * picture.height, touch->radius * spot->localScale.x});
            pad.screen = onScreen(camera, pad.centre - eng::Vec2{pad.radius, pad.radius},
                                  pad.centre + eng::Vec2{pad.radius, pad.radius});
            found.push_back(pad);
        }
        return found;
    }

    // What keeps each pad of the level now loaded from being seen or tapped.
    std::vector<std::string> faults(eng::Vec2 screenSize, float reachUnits) {
        eng::Camera* camera = eng::Camera::main(engine);
        eng::Object* hud = engine.find("HUD Canvas");
        eng::Object* base = engine.find("Player_base");
        eng::Object* cameraObject = engine.find("Main Camera");
        eng::Object* skin = engine.find(std::string("Skin ") + "brass");
        auto* skinLook = skin ? skin->getComponent<eng::SkeletonRenderer>() : nullptr;
        if (!camera || !hud || !base || !cameraObject || !skinLook) return {"the level has no camera, HUD or cannon"};
        const float reach = reachUnits * skinLook->unitsPerSkeletonUnit;
        const eng::Vec2 start = base->position().xy();
        const std::vector<Pad> all = pads(*camera);
        std::vector<std::string> out;
        if (all.size() < 2) out.push_back(std::to_string(all.size()) + " pads: the cannon has nowhere to move to and back");

        // The bands: from each screen edge to the far side of the HUD shown in that half.
        std::vector<eng::Graphic*> shown;
        hud->getComponentsInChildren(shown);
        float bottomBand = 0.f, topBand = screenSize.y;
        for (eng::Graphic* graphic : shown) {
            eng::RectLayout* rect = eng::RectLayout::of(graphic->object());
            if (!rect) continue;
            const eng::Rect r = rect->screenRect();
            if (r.height >= 0.5f * screenSize.y) continue; // a full-screen layer, not a bar
            if (r.centre().y < 0.5f * screenSize.y) bottomBand = std::max(bottomBand, r.yMax());
            else topBand = std::min(topBand, r.y);
        }
        std::vector<eng::Control*> controls;
        hud->getComponentsInChildren(controls);
        std::vector<MainStart*> lines;
        cameraObject->getComponents(lines);

        const eng::Rect screen{0.f, 0.f, screenSize.x, screenSize.y};
        for (const Pad& pad : all) {
            const std::string what = pad.name + " at " + at(pad.centre) + " (" + box(pad.screen) + " on screen) ";
            if (pad.screen.x < screen.x || pad.screen.y < screen.y || pad.screen.xMax() > screen.xMax() ||
                pad.screen.yMax() > screen.yMax()) {
                out.push_back(what + "is not whole on the screen " + box(screen));
            }
            if (pad.screen.y < bottomBand) {
                out.push_back(what + "reaches into the bottom HUD band below " + std::to_string(bottomBand));
            }
            if (pad.screen.yMax() > topBand) {
                out.push_back(what + "reaches into the top HUD band above " + std::to_string(topBand));
            }
            for (eng::Control* control : controls) {
                eng::RectLayout* rect = eng::RectLayout::of(control->object());
                if (rect && overlap(pad.screen, rect->screenRect())) {
                    out.push_back(what + "lies under " + control->object().name + " " + box(rect->screenRect()));
                }
            }
            for (MainStart* line : lines) {
                const CurveCreator* track = line->track();
                if (!track) continue;
                for (const eng::Vec3& p : track->SetOfPoints) {
                    if (eng::distance(p.xy(), pad.centre) < pad.radius + 0.5f * LevelScene::kRoadWidth) {
                        out.push_back(what + "lies on the road at " + at(p.xy()));
                        break;
                    }
                }
            }
            for (const char* name : {"Finish Base", "Finish Base (1)"}) {
                eng::Object* hole = engine.find(name);
                if (!hole) continue;
                const eng::Rect bounds = hole->getComponent<eng::SpriteRenderer>()->worldBounds();
                if (eng::distance(bounds.centre(), pad.centre) < pad.radius + 0.5f * std::max(bounds.width, bounds.height)) {
                    out.push_back(what + "lies on " + name + " at " + at(bounds.centre()));
                }
            }
            if (eng::distance(start, pad.centre) < reach + pad.radius) {
                out.push_back(what + "lies within the cannon's reach " + std::to_string(reach) + " from its start " + at(start));
            }
            for (const Pad& other : all) {
                if (&other != &pad && eng::distance(other.centre, pad.centre) < reach + pad.radius) {
                    out.push_back(what + "lies within the cannon's reach from " + other.name + " at " + at(other.centre));
                }
            }
        }
        return out;
    }

    // Once the chains' start rush is over and the HUD takes touches, a tap on each pad's
    // centre takes the cannon there.
    std::vector<std::string> untappable() {
        eng::Camera* camera = eng::Camera::main(engine);
        eng::Object* base = engine.find("Player_base");
        GameHUDControl* hud = GameHUDControl::instance;
        eng::CanvasGroup* touches = hud ? hud->graphicRaycaster.get() : nullptr;
        if (!camera || !base || !touches) return {"the level has no camera, cannon or HUD"};
        for (int frame = 0; frame < kRushFrames && !touches->blocksRaycasts; ++frame) runner.runFrames(1);
        if (!touches->blocksRaycasts) return {"the HUD takes no touches after the start rush"};
        std::vector<std::string> out;
        for (const Pad& pad : pads(*camera)) {
            const eng::Vec2 finger = camera->worldToScreen(pad.centre);
            engine.input().queueTouchDown(0, finger);
            runner.runFrames(1);
            engine.input().queueTouchUp(0, finger);
            runner.runFrames(1);
            if (eng::distance(base->position().xy(), pad.centre) > 1e-3f) {
                out.push_back("a tap on " + pad.name + " at " + at(pad.centre) + " leaves the cannon at " +
                              at(base->position().xy()));
            }
        }
        return out;
    }

    eng::Engine engine;
    eng::HeadlessRunner runner{engine};
};

TEST_F(LevelBaseSpotsTest, EveryPadIsWholeOnScreenClearOfTheHudTheRoadTheHolesAndTheCannon) {
    namespace fs = std::filesystem;
    const float reach = cannonReachInSkeletonUnits();
    ASSERT_GT(reach, 0.f);
    // The first chapter level on each map where the cannon turns and jumps between pads.
    std::map<std::string, int> levelOfMap;
    const auto& levels = GameData::instance().levelData;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].gameMode != 0 && levels[i].gameMode != 2) continue;
        levelOfMap.emplace("map_" + std::to_string(levels[i].levelMiniMapID), int(i) + 1);
    }
    ASSERT_FALSE(levelOfMap.empty());
    for (const Window& window : kWindows) {
        const eng::ScreenLayout layout = eng::ScreenLayout::letterbox(window.width, window.height);
        const eng::Vec2 screenSize{layout.viewport.width, layout.viewport.height};
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height) + " window");
        eng::RenderRegistry::of(engine).setScreenSize(screenSize);
        for (const auto& entry : fs::directory_iterator(eng::AssetRoot::global().file("levels", ""))) {
            const auto level = levelOfMap.find(entry.path().stem().string());
            if (entry.path().extension() != ".json" || level == levelOfMap.end()) continue;
            engine.scenes().loadNow("Level " + std::to_string(level->second));
            runner.runFrames(2);
            std::vector<std::string> found = faults(screenSize, reach);
            for (const std::string& fault : untappable()) found.push_back(fault);
            for (const std::string& fault : found) {
                ADD_FAILURE() << level->first << " (level " << level->second << "): " << fault;
            }
        }
    }
}

} // namespace
} // namespace game
