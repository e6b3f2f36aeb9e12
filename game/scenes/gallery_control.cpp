/*
 * Drives a screen of sample widgets. bind() collects the references from a built layout and hooks
 * up the clicks; onStarted() then sets off the cannon's event handler, the firing routine, the
 * endless tweens and the language lines. bind() has to come first, because the tweens go by the
 * six squares it collects and the language lines by the texts it finds. The click source and the
 * window are not bound here: whoever builds the screen assigns them.
 */
#include "game/scenes/gallery_control.h"

#include <array>
#include <string>

#include "engine/anim/skeleton_player.h"
#include "engine/anim/tween_system.h"
#include "engine/anim/ui_particle_emitter.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/data/language.h"
#include "game/data/language_mananger.h"
#include "game/scenes/gallery_window.h"
#include "game/screens/screen_window.h"

namespace game {

namespace {
constexpr std::array<const char*, 2> kSkins{"brass", "jade"};
constexpr double kShotSeconds = 2.0;
} // namespace

void GalleryControl::bind(const eng::LayoutBinder& b) {
    b.bind("Cannon", cannon);
    b.bind("Sparks", sparks);
    b.bind("Skin name", skinLabel);
    b.bind("Choice", choices, 3);
    b.bind("Language line", languageLines, kAllLanguages.size());
    // This order fixes the indexes startAnimations() uses: 0 is "Move", 3 is "Scale", 5 is "Fade".
    for (const char* name : {"Move", "Local move", "Axis", "Scale", "Rotate", "Fade"}) {
        squares.emplace_back(&b.object(name));
    }
    b.bind("Radial fill", fill);
    b.bind("Count", count);
    b.click("Play", this, &GalleryControl::click_play);
    b.click("Skin", this, &GalleryControl::click_skin);
    b.click("b_close", this, &GalleryControl::click_close);
    b.click("b_window", this, &GalleryControl::click_window);
    for (const eng::Ref<eng::Toggle>& choice : choices) {
        // The toggle keeps this handler, so it holds a Ref and does nothing once the component is
        // gone.
        choice->onValueChanged.subscribe(this, [alive = eng::Ref<GalleryControl>(this)](bool) {
            if (GalleryControl* g = alive.get()) g->playClick();
        });
    }
}

void GalleryControl::onStarted() {
    if (eng::SkeletonPlayer* c = cannon.get()) {
        // The burst follows the "shot" key inside the clip, so it stays in step with the animation
        // rather than with the two-second timer.
        c->tracks().onEvent = [this](int, const eng::SkeletonClip&, const eng::EventKey& e) {
            if (e.name == "shot" && sparks) sparks->play();
        };
    }
    startRoutine(fireEveryTwoSeconds());
    startAnimations();
    writeLanguages();
}

// Waits before the first shot, so the cannon fires about 2, 4 and 6 seconds after the start. The
// cannon is looked up again after each wait, since it may have gone meanwhile.
eng::Routine GalleryControl::fireEveryTwoSeconds() {
    while (true) {
        co_await eng::seconds(kShotSeconds);
        if (eng::SkeletonPlayer* c = cannon.get()) {
            c->tracks().setAnimation(0, "fashe", false);
            // Queued behind the single shot on the same track and looped, so the cannon does not
            // freeze on the shot's last frame.
            c->tracks().addAnimation(0, "daiji", true, 0.f);
        }
    }
}

void GalleryControl::click_skin() {
    playClick();
    // With two skins the index goes 0, 1, 0, so the first click picks "jade".
    skin_ = (skin_ + 1) % static_cast<int>(kSkins.size());
    if (eng::SkeletonPlayer* c = cannon.get()) c->setSkin(kSkins[size_t(skin_)]);
    if (eng::Text* t = skinLabel.get()) t->text = std::string("Skin: ") + kSkins[size_t(skin_)];
}

void GalleryControl::click_window() {
    playClick();
    if (GalleryWindow* w = window.get()) w->window()->open();
}

void GalleryControl::playClick() {
    if (eng::AudioSource* s = click.get()) s->playOneShot(s->clip);
}

void GalleryControl::startAnimations() {
    using eng::Vec3;
    eng::TweenSystem& tw = eng::TweenSystem::of(engine());
    // The code below indexes six squares and dereferences the fill and the counter, so if one is
    // missing no animation starts at all.
    if (squares.size() != 6 || !fill || !count) return;
    eng::Object& move = *squares[0];
    // A loop count of -1 never ends and Yoyo runs back the way it came: y drops by 60 in one
    // second and rises again in the next.
    tw.move(move, move.position() + Vec3{0.f, -60.f, 0.f}, 1.0).loops(-1, eng::LoopMode::Yoyo).ease(eng::Ease::QuadInOut);
    eng::Object& local = *squares[1];
    tw.localMove(local, local.localPosition + Vec3{30.f, -60.f, 0.f}, 1.2).loops(-1, eng::LoopMode::Yoyo);
    eng::Object& axis = *squares[2];
    tw.localMoveAxis(axis, eng::Axis::Y, axis.localPosition.y - 60.f, 0.8).loops(-1, eng::LoopMode::Yoyo).ease(eng::Ease::BounceOut);
    tw.scale(*squares[3], 1.5f, 0.6).from(0.8f).loops(-1, eng::LoopMode::Yoyo).ease(eng::Ease::BackOut);
    // No Yoyo here: a full turn ends where it began and linear easing keeps the speed even, so the
    // restart does not show.
    tw.localRotate(*squares[4], 360.f, 2.0).loops(-1).ease(eng::Ease::Linear);
    if (eng::Graphic* fading = squares[5]->getComponent<eng::Graphic>()) {
        tw.field(*fading, fading->color.a, 0.1f, 1.0).loops(-1, eng::LoopMode::Yoyo);
    }
    tw.fill(*fill, 1.f, 1.5).loops(-1).ease(eng::Ease::Linear);
    eng::Ref<eng::Text> counter = count;
    tw.countInt(count->object(), 0, 9999, 3.0, [counter](int64_t v) {
          if (eng::Text* t = counter.get()) t->text = std::to_string(v);
      }).loops(-1);
}

// Every language's own words, whatever the player's language is.
void GalleryControl::writeLanguages() {
    // Line i shows language i; the double bound leaves surplus languages or lines alone.
    for (size_t i = 0; i < kAllLanguages.size() && i < languageLines.size(); ++i) {
        const Language language = kAllLanguages[i];
        if (eng::Text* line = languageLines[i].get()) {
            line->text = std::string(LanguageMananger::getText(language, "key_play")) + " · " +
                         LanguageMananger::getText(language, "key_tapToStart");
        }
    }
}

// Covers click and window too, though bind() does not fill them; a new Ref member has to be added
// here.
void GalleryControl::visitRefs(eng::RefRemap& remap) {
    remap(click);
    remap(cannon);
    remap(sparks);
    remap(skinLabel);
    remap(choices);
    remap(languageLines);
    remap(squares);
    remap(fill);
    remap(count);
    remap(window);
}

} // namespace game
