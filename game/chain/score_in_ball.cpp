/*
 * Starts the pop, rise and fade once, then moves the object sideways in each physics step until
 * the text has faded out. The tween drives only local y and the step only x, so neither undoes the
 * other.
 */
#include "game/chain/score_in_ball.h"

#include "engine/anim/tween_system.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/text_renderer.h"

namespace game {

void ScoreInBall::visitRefs(eng::RefRemap& remap) {
    remap(t_socres);
    remap(co);
}

void ScoreInBall::onStarted() {
    SpeedX = engine().random().range(-kDriftRange, kDriftRange);
    playAnimation();
}

void ScoreInBall::playAnimation() {
    eng::Object& self = object();
    eng::TweenSystem& tweens = eng::TweenSystem::of(engine());
    const Animation& a = ScoreInBallAnimation;
    const eng::Vec3 size = self.localScale;
    tweens.scale(self, size, a.popSeconds).from(size * a.popScale).ease(eng::Ease::BackOut);
    tweens.localMoveAxis(self, eng::Axis::Y, self.localPosition.y + a.rise, a.riseSeconds).ease(eng::Ease::QuadOut);
    if (eng::TextRenderer* text = t_socres.get()) {
        // The fade ends at 0.35 + 0.45 = 0.8 s, together with the rise.
        tweens.fade(*text, 0.f, a.fadeSeconds).delay(a.holdSeconds).ease(eng::Ease::QuadIn);
    }
}

void ScoreInBall::physicsStep() {
    eng::TextRenderer* text = t_socres.get();
    // An object without a text goes too, as no fade would ever end it.
    if (!text || text->color.a <= 0.f) {
        engine().destroy(&object());
        return;
    }
    eng::Vec3 at = object().position();
    at.x += SpeedX;
    object().setPosition(at);
}

} // namespace game
