/*
 * Turns updateHUD notices into a running number: refresh() compares the player's amount with
 * shown_, the value last written, and tweens between the two. The label is set only in write(), so
 * shown_ follows a count step by step and an interrupted count resumes from the number then on
 * screen.
 */
#include "game/screens/resource_counter.h"

#include <string>

#include "engine/anim/tween_system.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"

namespace game {

int ResourceCounter::amount() const {
    switch (resource) {
    case CountedResource::gold: return GameBean::playerGolds;
    case CountedResource::keys: return GameBean::playerKeyNum;
    case CountedResource::tickets: return GameBean::endlessEnterTicket;
    }
    return 0;
}

void ResourceCounter::write(int value) {
    shown_ = value;
    eng::Text* text = t_count.get();
    if (!text) return;
    text->text = std::to_string(value);
    if (resource == CountedResource::tickets) text->text += "/" + std::to_string(GameBean::endlessEnterTicketMax);
}

void ResourceCounter::onCreated() { GameBean::updateHUD.subscribe(this, &ResourceCounter::refresh); }

// A counter that comes on screen shows what there is; only changes seen on screen count.
void ResourceCounter::onEnabled() { showNow(); }

void ResourceCounter::showNow() {
    eng::TweenSystem::of(engine()).killAll(object());
    write(amount());
}

void ResourceCounter::onDestroyed() { GameBean::updateHUD.unsubscribe(this, &ResourceCounter::refresh); }

void ResourceCounter::refresh() {
    eng::TweenSystem& tweens = eng::TweenSystem::of(engine());
    // The old count has to end first, or two tweens would write the same label.
    tweens.killAll(object());
    const int to = amount();
    // A hidden counter, or one already at the amount, is written at once; for tickets that also
    // renews the maximum after the slash.
    if (!object().activeInHierarchy() || to == shown_) {
        write(to);
        return;
    }
    tweens.countInt(object(), shown_, to, countSeconds, [this](int64_t v) { write(static_cast<int>(v)); })
        .ease(eng::Ease::ExpoOut)
        .unscaledTime();
}

void ResourceCounter::visitRefs(eng::RefRemap& remap) { remap(t_count); }

} // namespace game
