#include "game/scenes/gallery_scene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/tween_system.h"
#include "engine/anim/ui_particle_emitter.h"
#include "engine/anim/ui_skeleton_renderer.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/data/language.h"
#include "game/data/language_mananger.h"

namespace game {
namespace {

using namespace eng;

constexpr Color kInk = Color::rgb(0x4a2c12);
constexpr Color kGold = Color::rgb(0xf2c14e);

RectLayout* box(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    RectLayout* r = RectLayout::create(parent, name);
    r->placeAt(anchor, position, size);
    return r;
}

Text* label(Object& parent, const std::string& text, float size, Color color = kWhite) {
    RectLayout* r = RectLayout::create(parent, "Label");
    r->stretch();
    Text* t = r->object().addComponent<Text>(text, size, color);
    t->bold = true;
    t->raycastTarget = false;
    return t;
}

Text* caption(Object& parent, const std::string& text, Vec2 position) {
    RectLayout* r = box(parent, "Caption", {0.f, 1.f}, position, {660.f, 36.f});
    r->setPivot({0.f, 0.5f});
    Text* t = r->object().addComponent<Text>(text, 24.f, kInk);
    t->align = TextAlign::Left;
    t->raycastTarget = false;
    return t;
}

Panel* square(Object& parent, const std::string& name, Vec2 position, Color color) {
    RectLayout* r = box(parent, name, {0.f, 1.f}, position, {44.f, 44.f});
    Panel* p = r->object().addComponent<Panel>();
    p->color = color;
    p->radius = 8.f;
    p->raycastTarget = false;
    return p;
}

// Plays the click through the gallery's own source, as every screen's buttons do.
struct ClickSound : Component {
    Ref<AudioSource> source;
    void play() {
        if (AudioSource* s = source.get()) s->playOneShot(s->clip);
    }
    void visitRefs(RefRemap& remap) override { remap(source); }
};

// Fires the cannon every two seconds; its "shot" event bursts sparks at the muzzle.
struct CannonDemo : Component {
    Ref<SkeletonPlayer> cannon;
    Ref<UiParticleEmitter> sparks;
    Ref<Text> skinLabel;
    int skin = 0;

    void onStarted() override {
        SkeletonPlayer* c = cannon.get();
        c->tracks().setAnimation(0, "daiji", true);
        c->tracks().onEvent = [this](int, const SkeletonClip&, const EventKey& e) {
            if (e.name == "shot" && sparks) sparks->play();
        };
        startRoutine(fireEveryTwoSeconds());
    }

    Routine fireEveryTwoSeconds() {
        while (true) {
            co_await seconds(2.0);
            if (SkeletonPlayer* c = cannon.get()) {
                c->tracks().setAnimation(0, "fashe", false);
                c->tracks().addAnimation(0, "daiji", true, 0.f);
            }
        }
    }

    void nextSkin() {
        static constexpr std::array<const char*, 2> kSkins{"brass", "jade"};
        skin = (skin + 1) % static_cast<int>(kSkins.size());
        if (SkeletonPlayer* c = cannon.get()) c->setSkin(kSkins[static_cast<size_t>(skin)]);
        if (Text* t = skinLabel.get()) t->text = std::string("Skin: ") + kSkins[static_cast<size_t>(skin)];
    }

    void visitRefs(RefRemap& remap) override {
        remap(cannon);
        remap(sparks);
        remap(skinLabel);
    }
};

Button* button(Object& parent, const std::string& name, Vec2 position, Vec2 size, PanelLook look,
               const std::string& text) {
    RectLayout* r = box(parent, name, {0.f, 1.f}, position, size);
    r->setPivot({0.f, 1.f});
    r->object().addComponent<Panel>(look);
    Button* b = r->object().addComponent<Button>();
    if (!text.empty()) label(r->object(), text, 30.f);
    return b;
}

void buildWidgets(Object& panel, ClickSound& click, CannonDemo& demo) {
    caption(panel, "Buttons", {40.f, -130.f});
    Button* play = button(panel, "Play", {40.f, -155.f}, {200.f, 80.f}, Panel::primaryButton(), "Play");
    play->onClick.subscribe(&click, &ClickSound::play);
    Button* skin = button(panel, "Skin", {260.f, -155.f}, {200.f, 80.f}, Panel::secondaryButton(), "Skin");
    skin->onClick.subscribe(&click, &ClickSound::play);
    skin->onClick.subscribe(&demo, &CannonDemo::nextSkin);
    Button* locked = button(panel, "Locked", {480.f, -155.f}, {130.f, 80.f}, Panel::primaryButton(), "Off");
    locked->interactable = false;
    Button* close = button(panel, "Close", {625.f, -163.f}, {64.f, 64.f}, Panel::closeButton(), "");
    close->onClick.subscribe(&click, &ClickSound::play);

    caption(panel, "Toggles (one of three) and a slider", {40.f, -270.f});
    auto* group = RectLayout::create(panel, "Choices")->object().addComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        RectLayout* r = box(panel, "Choice " + std::to_string(i), {0.f, 1.f}, {40.f + 70.f * i, -300.f}, {56.f, 56.f});
        Panel* back = r->object().addComponent<Panel>(Panel::glass());
        back->radius = 12.f;
        RectLayout* markRect = RectLayout::create(r->object(), "Mark");
        markRect->stretch(12.f, 12.f, 12.f, 12.f);
        Panel* mark = markRect->object().addComponent<Panel>();
        mark->color = kGold;
        mark->radius = 6.f;
        mark->raycastTarget = false;
        Toggle* t = r->object().addComponent<Toggle>();
        t->setCheckmark(mark);
        t->setGroup(group);
        t->setIsOnWithoutNotify(i == 0);
        t->onValueChanged.subscribe(&click, [&click](bool) { click.play(); });
    }

    RectLayout* track = box(panel, "Volume", {0.f, 1.f}, {330.f, -316.f}, {330.f, 24.f});
    Panel* trackLook = track->object().addComponent<Panel>(Panel::glass());
    trackLook->radius = 12.f;
    RectLayout* fillArea = RectLayout::create(track->object(), "Fill Area");
    fillArea->stretch();
    RectLayout* fill = RectLayout::create(fillArea->object(), "Fill");
    fill->stretch();
    Panel* fillLook = fill->object().addComponent<Panel>();
    fillLook->color = Color::rgb(0x4caf50);
    fillLook->radius = 12.f;
    fillLook->raycastTarget = false;
    RectLayout* handle = box(fillArea->object(), "Handle", {1.f, 0.5f}, {0.f, 0.f}, {40.f, 40.f});
    Panel* knob = handle->object().addComponent<Panel>();
    knob->color = kWhite;
    knob->radius = 20.f;
    Slider* slider = track->object().addComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->setRange(0.f, 10.f);
    slider->setWholeNumbers(true);
    slider->setValueWithoutNotify(6.f);
}

void buildAnimations(Object& panel, Engine& engine) {
    caption(panel, "Value animations: move, local move, one axis, scale, rotate, fade, fill, count", {40.f, -405.f});
    TweenSystem& tw = TweenSystem::of(engine);
    const Color colours[] = {Color::rgb(0x2f6fde), Color::rgb(0x2fa84f), Color::rgb(0xf2c14e), Color::rgb(0xe2433b),
                             Color::rgb(0xf28c28), Color::rgb(0xc04fc0), Color::rgb(0x7a4fd8)};
    auto lane = [&](int i) { return Vec2{40.f + 80.f * static_cast<float>(i), -450.f}; };

    Panel* move = square(panel, "Move", lane(0), colours[0]);
    Vec3 moveStart = move->object().position();
    tw.move(move->object(), moveStart + Vec3{0.f, -60.f, 0.f}, 1.0).loops(-1, LoopMode::Yoyo).ease(Ease::QuadInOut);
    Panel* local = square(panel, "Local move", lane(1), colours[1]);
    tw.localMove(local->object(), local->object().localPosition + Vec3{30.f, -60.f, 0.f}, 1.2).loops(-1, LoopMode::Yoyo);
    Panel* axis = square(panel, "Axis", lane(2), colours[2]);
    tw.localMoveAxis(axis->object(), Axis::Y, axis->object().localPosition.y - 60.f, 0.8)
        .loops(-1, LoopMode::Yoyo)
        .ease(Ease::BounceOut);
    Panel* scale = square(panel, "Scale", lane(3), colours[3]);
    tw.scale(scale->object(), 1.5f, 0.6).from(0.8f).loops(-1, LoopMode::Yoyo).ease(Ease::BackOut);
    Panel* rotate = square(panel, "Rotate", lane(4), colours[4]);
    tw.localRotate(rotate->object(), 360.f, 2.0).loops(-1).ease(Ease::Linear);
    Panel* fade = square(panel, "Fade", lane(5), colours[5]);
    tw.fade(*fade, 0.1f, 1.0).loops(-1, LoopMode::Yoyo);

    RectLayout* ring = box(panel, "Fill", {0.f, 1.f}, lane(6), {56.f, 56.f});
    Image* fill = ring->object().addComponent<Image>();
    fill->color = colours[6];
    fill->mode = ImageMode::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillAmount = 0.f;
    tw.fill(*fill, 1.f, 1.5).loops(-1).ease(Ease::Linear);

    RectLayout* counter = box(panel, "Count", {0.f, 1.f}, {580.f, -450.f}, {100.f, 50.f});
    Text* count = counter->object().addComponent<Text>("0", 34.f, kInk);
    count->bold = true;
    Ref<Text> countRef(count);
    tw.countInt(counter->object(), 0, 9999, 3.0, [countRef](int64_t v) {
          if (Text* t = countRef.get()) t->text = std::to_string(v);
      }).loops(-1);
}

void buildLanguages(Object& panel) {
    caption(panel, "Languages", {40.f, -590.f});
    int row = 0;
    for (Language language : kAllLanguages) {
        RectLayout* r = box(panel, "Language " + std::string(languageName(language)), {0.f, 1.f},
                            {40.f, -615.f - 36.f * static_cast<float>(row)}, {630.f, 34.f});
        r->setPivot({0.f, 1.f});
        std::string text = std::string(LanguageMananger::getText(language, "key_play")) + " · " +
                           LanguageMananger::getText(language, "key_tapToStart");
        Text* t = r->object().addComponent<Text>(text, 24.f, kInk);
        t->align = TextAlign::Left;
        t->raycastTarget = false;
        ++row;
    }
}

void buildCannon(Object& panel, CannonDemo& demo) {
    caption(panel, "Skeletal animation (\"daiji\", \"fashe\", skins) and a particle burst", {40.f, -930.f});
    RectLayout* stage = box(panel, "Cannon", {0.5f, 0.f}, {0.f, 125.f}, {260.f, 200.f});
    auto data = SkeletonData::load("anim/cannon");
    demo.cannon = stage->object().addComponent<SkeletonPlayer>(data, "brass");
    UiSkeletonRenderer* look = stage->object().addComponent<UiSkeletonRenderer>();
    look->unitsPerSkeletonUnit = 1.f;
    // The skeleton stands on the stage's bottom centre; its muzzle is 140 units up.
    RectLayout* muzzle = box(stage->object(), "Sparks", {0.5f, 0.f}, {0.f, 150.f}, {20.f, 20.f});
    UiParticleEmitter* sparks = muzzle->object().addComponent<UiParticleEmitter>();
    sparks->playOnEnable = false;
    sparks->settings.burstCount = 24;
    sparks->settings.maxParticles = 48;
    sparks->settings.lifetimeMin = 0.3f;
    sparks->settings.lifetimeMax = 0.7f;
    sparks->settings.speedMin = 200.f;
    sparks->settings.speedMax = 520.f;
    sparks->settings.direction = 90.f;
    sparks->settings.spread = 70.f;
    sparks->settings.gravity = {0.f, -700.f};
    sparks->settings.sizeMin = 8.f;
    sparks->settings.sizeMax = 16.f;
    sparks->settings.color = kGold;
    sparks->settings.colorOverLife = {{0.f, kWhite}, {1.f, kClear}};
    sparks->settings.additive = true;
    demo.sparks = sparks;
    RectLayout* skinRect = box(panel, "Skin name", {0.5f, 0.f}, {0.f, 18.f}, {400.f, 40.f});
    demo.skinLabel = skinRect->object().addComponent<Text>("Skin: brass", 28.f, kInk);
}

void build(Scene& scene, int) {
    Engine& engine = Engine::current();
    Canvas* canvas = Canvas::create(engine, "Gallery Canvas", 0);

    RectLayout* background = RectLayout::create(canvas->object(), "Background");
    background->stretch();
    Panel* sky = background->object().addComponent<Panel>();
    sky->color = Color::rgb(0x8fd3f4);
    sky->radius = 0.f;
    sky->raycastTarget = false;

    RectLayout* panelRect = box(canvas->object(), "Panel", {0.5f, 0.5f}, {0.f, -20.f}, {710.f, 1220.f});
    Panel* panelLook = panelRect->object().addComponent<Panel>(Panel::parchment());
    panelLook->raycastTarget = false;
    Object& panel = panelRect->object();

    RectLayout* titleRect = box(panel, "Title", {0.5f, 1.f}, {0.f, -20.f}, {600.f, 80.f});
    Text* title = titleRect->object().addComponent<Text>("Gallery", 60.f, kWhite);
    title->bold = true;
    title->outlineColor = kInk;
    title->outlineWidth = 4.f;

    Object* sound = scene.createObject("SC 0");
    AudioSource* source = sound->addComponent<AudioSource>();
    source->clip = AudioClipCache::shared().get("sfx/ui_click");
    ClickSound* click = sound->addComponent<ClickSound>();
    click->source = source;

    CannonDemo* demo = panel.addComponent<CannonDemo>();
    buildWidgets(panel, *click, *demo);
    buildAnimations(panel, engine);
    buildLanguages(panel);
    buildCannon(panel, *demo);
}

} // namespace

void registerGalleryScene(eng::SceneManager& scenes) { scenes.registerBuilder(kGalleryScene, build); }

} // namespace game
