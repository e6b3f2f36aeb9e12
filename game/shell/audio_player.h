// The game's one audio player object: music source, sound pool and every named clip,
// made on first need and kept across scene loads so music carries on between scenes.
#pragma once

namespace eng {
class Engine;
}

namespace game {

class MusicControl;

// The existing player, or a new one whose clips come from the shared clip cache
// ("music/<name>", "sfx/<name>"); a missing clip is logged and stays silent.
MusicControl& ensureAudioPlayer(eng::Engine& engine);

} // namespace game
