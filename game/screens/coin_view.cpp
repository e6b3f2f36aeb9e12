/*
 * Plays a shared rise-and-fade clip on a text and destroys the object once the text is
 * transparent. attach() adds the player and links both references, onStarted() starts the clip,
 * and physicsStep() watches the alpha.
 */
#include "game/screens/coin_view.h"

#include "engine/anim/clip_player.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

std::shared_ptr<const eng::AnimationClip> CoinView::clip() {
    // Built once on first use and then shared. The text climbs over the full 1.2 seconds but stays
    // opaque until 0.6, then fades.
    static const std::shared_ptr<const eng::AnimationClip> shared = [] {
        auto made = std::make_shared<eng::AnimationClip>(kClipName);
        // Local offsets: the text starts on its parent's pivot and climbs from there.
        made->key("", eng::ClipProperty::PositionY, 0.f, 0.f)
            .key("", eng::ClipProperty::PositionY, kClipSeconds, kRiseUnits)
            .key("", eng::ClipProperty::Alpha, 0.f, 1.f)
            .key("", eng::ClipProperty::Alpha, kClipSeconds * 0.5f, 1.f)
            .key("", eng::ClipProperty::Alpha, kClipSeconds, 0.f);
        return made;
    }();
    return shared;
}

CoinView& CoinView::attach(eng::Object& textObject) {
    auto* player = textObject.addComponent<eng::ClipPlayer>();
    player->addClip(clip());
    auto* view = textObject.addComponent<CoinView>();
    // physicsStep() reads the alpha through this link; without a Text the object would never
    // remove itself.
    view->t_socres = textObject.getComponent<eng::Text>();
    view->anim = player;
    return *view;
}

void CoinView::visitRefs(eng::RefRemap& remap) {
    remap(t_socres);
    remap(anim);
}

void CoinView::onStarted() {
    if (eng::ClipPlayer* player = anim.get()) player->play(kClipName);
}

void CoinView::physicsStep() {
    const eng::Text* text = t_socres.get();
    // The isDestroying() test avoids asking for a second removal while the first is pending.
    if (text && text->color.a <= 0.f && !object().isDestroying()) engine().destroy(&object());
}

} // namespace game
