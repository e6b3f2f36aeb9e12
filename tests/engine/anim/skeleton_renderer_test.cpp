/*
 * Checks what SkeletonRenderer hands to the drawing backend. The fixture builds a turret whose
 * SkeletonPlayer holds the pose and skin, with a SkeletonRenderer beside it on the same object.
 * The tests change the player, run frames, and read back the draw items of the view: their order,
 * textures and pixel bounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/skeleton_player.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/assets/asset_root.h"
#include "engine/assets/texture.h"
#include "tests/engine/render/render_fixture.h"

namespace eng::test {
namespace {

class SkeletonRendererTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine.reportError = [this](const std::string& e) { errors.push_back(e); };
        Object* turret = engine.createObject("turret");
        turret->localPosition = {0.f, -3.f, 0.f};
        player = turret->addComponent<SkeletonPlayer>(SkeletonData::load(AssetRoot(MJ_SOURCE_ASSETS), "anim/cannon"),
                                                      "brass");
        view = turret->addComponent<SkeletonRenderer>();
    }

    // Joins the texture names in draw order, so one string comparison checks both which
    // attachments show and their order. A name like "anim/cannon/base_brass.svg@160x100" is cut to
    // "base_brass.svg"; an item without a texture gives "?".
    std::string textures() {
        std::string names;
        for (const DrawItem* item : backend.itemsFrom(view)) {
            // Vector art is drawn from a raster named "<file>@<w>x<h>".
            std::string name = item->texture ? item->texture->name() : "?";
            name = name.substr(name.find_last_of('/') + 1);
            names += (names.empty() ? "" : " ") + name.substr(0, name.find('@'));
        }
        return names;
    }

    SkeletonPlayer* player = nullptr;
    SkeletonRenderer* view = nullptr;
    std::vector<std::string> errors;
};

TEST_F(SkeletonRendererTest, DrawsTheShownAttachmentsInSlotOrder) {
    frame();
    EXPECT_EQ(textures(), "base_brass.svg barrel_brass.svg");
    player->tracks().setAnimation(0, "fashe", false);
    runFrames(engine, 12); // the flash is on from 0.2 s
    EXPECT_EQ(textures(), "base_brass.svg barrel_brass.svg flash.svg");
    player->setSkin("jade");
    frame();
    EXPECT_EQ(textures(), "base_jade.svg barrel_jade.svg flash.svg");
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SkeletonRendererTest, AttachmentsHaveTheirSizeInTheWorld) {
    // At 0.01 world units per skeleton unit the base of 160 x 100 becomes 1.6 x 1.0, and the
    // barrel's 60 + 20 = 80 becomes 0.8.
    view->unitsPerSkeletonUnit = 0.01f;
    frame();
    auto items = backend.itemsFrom(view);
    ASSERT_EQ(items.size(), 2u);
    const float pixelsPerUnit = camera->pixelsPerUnit();
    // The base is 160 x 100 skeleton units, centred on the turntable.
    EXPECT_NEAR(items[0]->bounds.width, 1.6f * pixelsPerUnit, 0.5f);
    EXPECT_NEAR(items[0]->bounds.height, 1.0f * pixelsPerUnit, 0.5f);
    Vec2 centre = camera->worldToScreen({0.f, -3.f});
    EXPECT_NEAR(items[0]->bounds.centre().x, centre.x, 0.5f);
    EXPECT_NEAR(items[0]->bounds.centre().y, centre.y, 0.5f);
    // The barrel hangs 60 above its bone, which is 20 above the turntable.
    EXPECT_NEAR(items[1]->bounds.centre().y, camera->worldToScreen({0.f, -3.f + 0.8f}).y, 0.5f);
}

} // namespace
} // namespace eng::test
