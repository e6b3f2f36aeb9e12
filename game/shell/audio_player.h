// The game's one audio player object: music source, sound pool and every named clip,
// made on first need and kept across scene loads so music carries on between scenes.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {
class Engine;
}

namespace game {

class MusicControl;

// A clip from the shared clip cache, or null (with a warning in the log) when it is
// missing or broken: a missing sound leaves the game silent, never stopped.
std::shared_ptr<const eng::AudioClip> loadClipOrWarn(eng::Engine& engine, const std::string& name);

// The existing player, or a new one whose clips come from the shared clip cache
// ("music/<name>", "sfx/<name>"); a missing clip is logged and stays silent.
MusicControl& ensureAudioPlayer(eng::Engine& engine);

} // namespace game
