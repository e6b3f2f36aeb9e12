// The level's sound clips, on the scene object "Sound Center". Level components play
// them as one-shots on the audio slots "SC 0" to "SC 9", found by name.
//
//   SoundCenter::playOnSlot(engine(), "SC 4", center->Start_of_game);
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {
class Engine;
}

namespace game {

class SoundCenter : public eng::Component {
public:
    std::shared_ptr<const eng::AudioClip> Start_of_game;

    SoundCenter() = default;
    SoundCenter(const SoundCenter&) = default;

    // The level's clip holder, or null when the scene has none.
    static SoundCenter* find(eng::Engine& engine);
    // A one-shot on the named slot, when sounds are switched on and the clip and slot exist.
    static void playOnSlot(eng::Engine& engine, std::string_view slotName,
                           const std::shared_ptr<const eng::AudioClip>& clip);
};

} // namespace game
