// The gallery's component: its widgets bound by name from ui/gallery.json, a click sound
// on every button, the cannon firing every two seconds (its "shot" event bursts the
// sparks) and changing skins, one value animation of each kind, the eight languages, and
// the button that opens the widget kit's window.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
class AudioSource;
class Image;
class LayoutBinder;
class Object;
class SkeletonPlayer;
class Text;
class Toggle;
class UiParticleEmitter;
} // namespace eng

namespace game {

class GalleryWindow;

class GalleryControl : public eng::Component {
public:
    eng::Ref<eng::AudioSource> click; // "SC 0"
    eng::Ref<eng::SkeletonPlayer> cannon;
    eng::Ref<eng::UiParticleEmitter> sparks;
    eng::Ref<eng::Text> skinLabel;
    std::vector<eng::Ref<eng::Toggle>> choices;
    std::vector<eng::Ref<eng::Text>> languageLines;
    // One square per value animation: move, local move, one axis, scale, rotate, fade.
    std::vector<eng::Ref<eng::Object>> squares;
    eng::Ref<eng::Image> fill;
    eng::Ref<eng::Text> count;
    eng::Ref<GalleryWindow> window; // the widget kit's window, opened by b_window

    void bind(const eng::LayoutBinder& binder);

    void onStarted() override;
    void visitRefs(eng::RefRemap& remap) override;

    void click_play() { playClick(); }
    void click_skin();
    void click_close() { playClick(); }
    void click_window();

private:
    void playClick();
    void startAnimations();
    void writeLanguages();
    eng::Routine fireEveryTwoSeconds();
    int skin_ = 0;
};

} // namespace game
