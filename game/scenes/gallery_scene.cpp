/*
 * Registers a builder that makes the click sound first, then the main layout with its
 * GalleryControl, then the window that control opens. Both screens share the one audio source, and
 * a layout error is reported to the engine instead of leaving the builder.
 */
#include "game/scenes/gallery_scene.h"

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_error.h"
#include "game/scenes/gallery_control.h"
#include "game/scenes/gallery_window.h"
#include "game/screens/game_layouts.h"
#include "game/screens/screen_window.h"

namespace game {

namespace {

void build(eng::Scene& scene, int) {
    eng::Object* sound = scene.createObject("SC 0");
    auto* click = sound->addComponent<eng::AudioSource>();
    click->clip = eng::AudioClipCache::shared().get("sfx/ui_click");
    try {
        const eng::BuiltLayout built = GameLayouts::build("gallery", nullptr);
        auto* gallery = built.root->addComponent<GalleryControl>();
        gallery->click = click;
        gallery->bind(eng::LayoutBinder(built));
        // Built last: if this layout throws, the gallery is already in place with a null window,
        // and click_window() then only plays the click.
        GalleryWindow& window = ScreenWindow::build<GalleryWindow>("gallery_window");
        window.click = click;
        gallery->window = &window;
    } catch (const eng::LayoutError& e) {
        eng::Engine::current().error(e.what());
    }
}

} // namespace

void registerGalleryScene(eng::SceneManager& scenes) { scenes.registerBuilder(kGalleryScene, build); }

} // namespace game
