// A floating text ("+10" over the gold counter): its clip "CoinViewAnimation" lifts it and
// fades it out, and once its colour is fully transparent it removes its own object.
//
//   eng::Object* copy = engine.instantiate(*coinViewTemplate, parent);  // plays at once
#pragma once

#include <memory>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class ClipPlayer;
class Text;
} // namespace eng

namespace game {

class CoinView : public eng::Component {
public:
    static constexpr const char* kClipName = "CoinViewAnimation";
    static constexpr float kRiseUnits = 90.f;   // reference units the text climbs
    static constexpr float kClipSeconds = 1.2f;

    eng::Ref<eng::Text> t_socres;    // the floating text whose opacity is watched
    eng::Ref<eng::ClipPlayer> anim;  // plays CoinViewAnimation

    CoinView() = default;
    CoinView(const CoinView& other) : Component(other), t_socres(other.t_socres), anim(other.anim) {}

    // The clip every floating text shares: up by kRiseUnits, fully shown for a moment,
    // then faded to nothing.
    static std::shared_ptr<const eng::AnimationClip> clip();
    // Makes `textObject` (carrying a Text) a floating text with its clip player.
    static CoinView& attach(eng::Object& textObject);

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;  // plays the clip
    void physicsStep() override; // gone once faded out
};

} // namespace game
