/*
 * Builds the player on the first call and hands the same one back afterwards. That first call also
 * looks up the whole set of music and effect clips, so it carries the loading cost and later calls
 * return at once.
 */
#include "game/shell/audio_player.h"

#include <string>

#include "engine/assets/asset_error.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_name.h"
#include "game/shell/sound_play.h"

namespace game {

std::shared_ptr<const eng::AudioClip> loadClipOrWarn(eng::Engine& engine, const std::string& name) {
    try {
        // Only asset errors turn into silence; another kind of exception passes on to the caller.
        return eng::AudioClipCache::shared().get(name);
    } catch (const eng::AssetError& e) {
        engine.log().warning(std::string("sound missing: ") + e.what());
        return nullptr;
    }
}

MusicControl& ensureAudioPlayer(eng::Engine& engine) {
    if (MusicControl* existing = MusicControl::instance) return *existing;
    eng::Object* holder = engine.createObject("Audio Player");
    engine.keepAcrossLoads(holder);
    auto* music = holder->addComponent<eng::AudioSource>();
    music->loop = true;
    auto* player = holder->addComponent<MusicControl>();
    player->c_music = music;
    player->sPlay = holder->addComponent<SoundPlay>();
    // The index is cast to the enum, so the name table must keep the enum's order or clips land
    // under the wrong names.
    for (size_t i = 0; i < kMusicNames.size(); ++i) {
        *player->clipOf(static_cast<MusicName>(i)) = loadClipOrWarn(engine, "music/" + std::string(kMusicNames[i]));
    }
    for (size_t i = 0; i < kSoundNames.size(); ++i) {
        *player->clipOf(static_cast<SoundName>(i)) = loadClipOrWarn(engine, "sfx/" + std::string(kSoundNames[i]));
    }
    return *player;
}

} // namespace game
