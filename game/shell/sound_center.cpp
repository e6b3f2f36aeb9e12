#include "game/shell/sound_center.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/data/game_bean.h"

namespace game {

SoundCenter* SoundCenter::find(eng::Engine& engine) {
    eng::Object* holder = engine.find("Sound Center");
    return holder ? holder->getComponent<SoundCenter>() : nullptr;
}

void SoundCenter::playOnSlot(eng::Engine& engine, std::string_view slotName,
                             const std::shared_ptr<const eng::AudioClip>& clip) {
    if (GameBean::isSoundOn != 1 || !clip) return;
    eng::Object* slot = engine.find(slotName);
    if (!slot) return;
    if (eng::AudioSource* source = slot->getComponent<eng::AudioSource>()) source->playOneShot(clip);
}

} // namespace game
