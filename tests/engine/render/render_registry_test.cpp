#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

// Headless, nothing draws and nothing sorts: the list must still let go of renderers
// that are gone, or a long session grows without end.
TEST(RenderRegistryTest, RendererListStaysNearItsBaseOverManyComingsAndGoingsWithNoDraw) {
    Engine engine;
    for (int i = 0; i < 10; ++i) engine.createObject("still")->addComponent<SpriteRenderer>();
    test::runFrames(engine, 1);
    RenderRegistry& registry = RenderRegistry::of(engine);
    const size_t base = registry.rendererCount();
    for (int i = 0; i < 2000; ++i) {
        Object* passing = engine.createObject("passing");
        passing->addComponent<SpriteRenderer>();
        test::runFrames(engine, 1);
        engine.destroy(passing);
        test::runFrames(engine, 1);
    }
    constexpr size_t kHolesLeftOpen = 65; // closed in one go once there are more
    EXPECT_LE(registry.rendererCount(), base + kHolesLeftOpen);
}

} // namespace
} // namespace eng
