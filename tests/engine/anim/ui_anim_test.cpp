/*
 * Runs tweens, animation clips, skeletons and particle emitters on elements of one canvas and
 * checks the values or draw items they leave behind. The fixture builds the canvas and collects
 * reported errors. Each test then adds components to centred elements, starts the animation and
 * steps whole frames. Results are read from component fields or from the backend's items of the
 * last drawn frame, so a frame has to run between a change and the check of its drawing. Frame
 * counts stand for time at 60 frames a second: 30 frames are 0.5 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/tween_system.h"
#include "engine/anim/ui_particle_emitter.h"
#include "engine/anim/ui_skeleton_renderer.h"
#include "engine/assets/asset_root.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "tests/engine/render/render_fixture.h"

namespace eng::test {
namespace {

// Animations on interface elements, in a canvas drawn to a 750 x 1334 screen (one
// screen pixel per reference unit).
class UiAnimTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Installed before the canvas is made, so that errors from its creation are collected too.
        engine.reportError = [this](const std::string& e) { errors.push_back(e); };
        canvas = Canvas::create(engine, "HUD");
    }

    RectLayout* element(const char* name, Vec2 position = {}) {
        RectLayout* r = RectLayout::create(canvas->object(), name);
        // Offsets count from the canvas centre, so a position of {100, -200} is canvas size * 0.5
        // + {100, -200}, the sum the skeleton test works out again.
        r->placeAt({0.5f, 0.5f}, position, {100.f, 100.f});
        return r;
    }

    Canvas* canvas = nullptr;
    std::vector<std::string> errors;
};

TEST_F(UiAnimTest, TweensFadeSpritesAndInterfaceElements) {
    TweenSystem& tweens = TweenSystem::of(engine);
    SpriteRenderer* ball = sprite("ball", 0, 0);
    tweens.fade(*ball, 0.25f, 0.5);
    auto* image = element("image")->object().addComponent<Image>();
    auto* text = element("text")->object().addComponent<Text>("9");
    auto* group = element("panel")->object().addComponent<CanvasGroup>();
    // Starts empty so that the fill to 1 has a distance to cover. Fade and fill then run on the
    // same image at once, and neither may cancel the other.
    image->fillAmount = 0.f;
    tweens.fade(*image, 0.f, 0.5);
    tweens.fill(*image, 1.f, 0.5);
    tweens.fade(*text, 0.5f, 0.5);
    // The start value is given explicitly here, where the other tweens name only their target.
    tweens.fade(*group, 0.f, 0.5).from(1.f);
    runFrames(engine, 30);
    EXPECT_FLOAT_EQ(ball->color.a, 0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0.f);
    EXPECT_FLOAT_EQ(image->fillAmount, 1.f);
    EXPECT_FLOAT_EQ(text->color.a, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
}

TEST_F(UiAnimTest, AnAlphaCurveDrivesTheGroupBeforeTheGraphic) {
    Object& panel = element("panel")->object();
    auto* group = panel.addComponent<CanvasGroup>();
    auto* image = panel.addComponent<Image>();
    auto* icon = element("icon")->object().addComponent<Image>();
    // Clip paths are relative to the player's object, so the icon has to be a child of the panel
    // for the path "icon" to find it.
    icon->object().setParent(&panel);
    auto clip = std::make_shared<AnimationClip>("CoinViewAnimation");
    // The empty path means the player's own object. The panel has both a group and an image, and
    // the curve must go to the group, while the icon has only an image and gets the value in its
    // colour.
    clip->key("", ClipProperty::Alpha, 0.f, 0.f).key("", ClipProperty::Alpha, 0.5f, 1.f);
    clip->key("icon", ClipProperty::Alpha, 0.f, 1.f).key("icon", ClipProperty::Alpha, 0.5f, 0.2f);
    auto* player = panel.addComponent<ClipPlayer>();
    player->addClip(clip);
    player->play("CoinViewAnimation");
    // Read before any frame has run: play() itself applies the clip at time 0, so the group
    // already has the first key's 0 while the panel's image keeps its alpha of 1.
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FLOAT_EQ(image->color.a, 1.f);
    runFrames(engine, 30);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_FLOAT_EQ(icon->color.a, 0.2f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UiAnimTest, AnInterfaceSkeletonDrawsItsSlotsAroundThePivot) {
    Object& holder = element("cannon", {100.f, -200.f})->object();
    auto* player =
        holder.addComponent<SkeletonPlayer>(SkeletonData::load(AssetRoot(MJ_SOURCE_ASSETS), "anim/cannon"), "jade");
    auto* view = holder.addComponent<UiSkeletonRenderer>();
    frame();
    auto items = backend.itemsFrom(view);
    ASSERT_EQ(items.size(), 2u);
    // One screen pixel per reference unit: the base is 160 x 100 around the pivot.
    Vec2 pivot = canvas->canvasToScreen(canvas->size() * 0.5f + Vec2{100.f, -200.f});
    EXPECT_NEAR(items[0]->bounds.width, 160.f * canvas->scale(), 0.5f);
    EXPECT_NEAR(items[0]->bounds.height, 100.f * canvas->scale(), 0.5f);
    EXPECT_NEAR(items[0]->bounds.centre().x, pivot.x, 0.5f);
    EXPECT_NEAR(items[0]->bounds.centre().y, pivot.y, 0.5f);
    player->tracks().setAnimation(0, "fashe", false);
    // 12 frames at 60 a second reach 0.2 s, when a third slot is drawn on top of the two of the
    // resting pose.
    runFrames(engine, 12);
    EXPECT_EQ(backend.itemsFrom(view).size(), 3u) << "the flash shows at 0.2 s";
    // Kept from before the switch to grey, to show afterwards that another texture is drawn and
    // not just another tint.
    const Texture* painted = backend.itemsFrom(view)[0]->texture;
    view->grey = true;
    frame();
    const DrawItem& greyBase = *backend.itemsFrom(view)[0];
    Color c = greyBase.color;
    EXPECT_FLOAT_EQ(c.r, c.g);
    EXPECT_FLOAT_EQ(c.g, c.b);
    ASSERT_NE(greyBase.texture, nullptr);
    EXPECT_NE(greyBase.texture, painted) << "the pictures themselves are drawn grey";
    const Texture& greyPicture = *greyBase.texture;
    int coloured = 0;
    for (int y = 0; y < greyPicture.height(); ++y) {
        for (int x = 0; x < greyPicture.width(); ++x) {
            // Rows are pitchPixels() apart, which may be more than the width, so the index must
            // not be built from width().
            const uint32_t px = greyPicture.pixels()[size_t(y) * size_t(greyPicture.pitchPixels()) + size_t(x)];
            // A pixel is grey when its red and green bytes both equal the lowest byte; alpha is
            // left out. 0xff808080 passes, 0xff808180 is counted.
            if (((px >> 16) & 0xff) != (px & 0xff) || ((px >> 8) & 0xff) != (px & 0xff)) ++coloured;
        }
    }
    EXPECT_EQ(coloured, 0);
    EXPECT_FALSE(canvas->raycast(pivot)) << "decoration takes no touches";
    EXPECT_TRUE(errors.empty());
}

TEST_F(UiAnimTest, InterfaceParticlesStayInTheCanvasOrRideTheElement) {
    auto make = [&](const char* name, SimulationSpace space) {
        auto* e = element(name)->object().addComponent<UiParticleEmitter>();
        // Equal minimum and maximum values take the chance out of the burst. With no speed and a
        // life of 5 s, all six particles are still there, at full count, in the frame that is
        // checked.
        e->settings.burstCount = 6;
        e->settings.speedMin = e->settings.speedMax = 0.f;
        e->settings.lifetimeMin = e->settings.lifetimeMax = 5.f;
        e->settings.sizeMin = e->settings.sizeMax = 20.f;
        e->settings.space = space;
        return e;
    };
    UiParticleEmitter* world = make("world", SimulationSpace::World);
    UiParticleEmitter* local = make("local", SimulationSpace::Local);
    // This frame emits the bursts while both elements are at the canvas centre. Moving the
    // elements first would give both emitters the same birthplace, and the two spaces could not be
    // told apart.
    frame();
    for (UiParticleEmitter* e : {world, local}) e->layout()->setAnchoredPosition({200.f, 0.f});
    frame();
    Vec2 centre = canvas->canvasToScreen(canvas->size() * 0.5f);
    auto items = backend.itemsFrom(world);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_NEAR(items[0]->bounds.centre().x, centre.x, 0.5f);
    EXPECT_NEAR(items[0]->bounds.width, 20.f * canvas->scale(), 0.5f);
    items = backend.itemsFrom(local);
    ASSERT_EQ(items.size(), 6u);
    // The local particles have moved with their element by 200 units, turned into pixels by the
    // canvas scale; the world ones above stayed at the centre.
    EXPECT_NEAR(items[0]->bounds.centre().x, centre.x + 200.f * canvas->scale(), 0.5f);
}

TEST_F(UiAnimTest, AFinishedInterfaceEffectRemovesItsObject) {
    auto* e = element("coins")->object().addComponent<UiParticleEmitter>();
    e->settings.burstCount = 10;
    e->settings.lifetimeMin = e->settings.lifetimeMax = 0.2f;
    e->destroyWhenDone = true;
    // The reference turns false once the object is destroyed, whereas the raw pointer e dangles
    // from then on and must not be used after the second run of frames.
    Ref<Object> coins(&e->object());
    runFrames(engine, 5);
    // 5 frames are about 0.08 s, inside the 0.2 s lifetime. The next 10 bring the total to 0.25 s,
    // past it.
    EXPECT_EQ(e->particleCount(), 10u);
    runFrames(engine, 10);
    EXPECT_FALSE(coins);
}

} // namespace
} // namespace eng::test
