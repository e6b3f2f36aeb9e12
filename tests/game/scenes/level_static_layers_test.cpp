#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/cached_layer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_backend.h"
#include "game/chain/camera_shake_effect.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "game/shell/framework_init.h"

namespace game {
namespace {

constexpr int kWidth = 750, kHeight = 1334; // the reference screen

// A level drawn offscreen by SDL's software renderer, the surface being the screen.
class LevelStaticLayers : public ::testing::TestWithParam<int> {
protected:
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    eng::Engine engine;
    std::unique_ptr<eng::SdlBackend> backend = std::make_unique<eng::SdlBackend>(surface);
    std::unique_ptr<eng::Renderer> renderer;
    eng::CachedLayer* layer = nullptr;

    void SetUp() override {
        renderer = std::make_unique<eng::Renderer>(engine, *backend);
        registerLevelScenes(engine.scenes());
        engine.scenes().loadNow("Level " + std::to_string(GetParam()));
        engine.runFrame(1.0 / 60.0);
        eng::Object* o = engine.find("Static Layers");
        ASSERT_NE(o, nullptr);
        layer = o->getComponent<eng::CachedLayer>();
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        renderer.reset();
        backend.reset();
        SDL_FreeSurface(surface);
    }

    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out;
        out.reserve(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                y * surface->pitch);
            out.insert(out.end(), row, row + kWidth);
        }
        return out;
    }
};

// The background, every road and its shadow are in the picture; what moves or must
// stay above the balls (holes, glows, bridges, tunnel hills, balls, the turret) is not.
TEST_P(LevelStaticLayers, TheBackgroundRoadsAndShadowsAreOnePicture) {
    int members = 0;
    for (const eng::WorldRenderer* r : eng::RenderRegistry::of(engine).sortedRenderers()) {
        const std::string& name = r->object().name;
        const bool still = name == "Background" ||
                           (dynamic_cast<const eng::MeshRenderer*>(r) && name.rfind("Road", 0) == 0);
        EXPECT_EQ(r->cachedIn() == layer, still) << name;
        members += still ? 1 : 0;
    }
    EXPECT_GE(members, 3);
    EXPECT_EQ(layer->compositions(), 1);
    // A camera shake stays inside the picture.
    const auto* shaker = engine.find("Main Camera")->getComponent<CameraShakeEffect>();
    ASSERT_NE(shaker, nullptr);
    EXPECT_GE(layer->margin, shaker->shakeAmount);
}

// One frame drawn from the picture, then again with the layer switched off (its
// members drawing themselves one by one): the same picture but for a few pixels at
// the screen's edge, where SDL fills a cut triangle a little differently.
TEST_P(LevelStaticLayers, ALevelLooksTheSameComposedAsDrawnLayerByLayer) {
    renderer->drawFrame();
    const std::vector<uint32_t> composed = pixels();
    layer->setEnabled(false);
    renderer->drawFrame();
    const std::vector<uint32_t> oneByOne = pixels();
    int differing = 0;
    for (size_t i = 0; i < composed.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(int((composed[i] >> shift) & 0xff) - int((oneByOne[i] >> shift) & 0xff)) > 2) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LE(differing, kWidth * kHeight / 10000); // 0.01 %
}

INSTANTIATE_TEST_SUITE_P(Maps, LevelStaticLayers, ::testing::Values(1, 2, 3, 5), [](const auto& param) {
    return "Level" + std::to_string(param.param);
});

} // namespace
} // namespace game
