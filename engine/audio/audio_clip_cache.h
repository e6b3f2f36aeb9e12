// Audio clips by name, each loaded once: "sfx/ui_click" finds sfx/ui_click.wav or .ogg in
// the first folder that has it. The shared cache looks in <asset root>/audio (sounds made
// by hand win) and then in the build's generated audio (the synthesiser's output).
//
//   auto click = AudioClipCache::shared().get("sfx/ui_click"); // throws AssetError listing the paths tried
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

class AudioClipCache {
public:
    // Searches `folders` in order.
    explicit AudioClipCache(std::vector<std::filesystem::path> folders);

    // The process-wide cache: <AssetRoot::global()>/audio, then the generated audio of
    // the build (MJ_GENERATED_AUDIO), or $MJ_GENERATED_AUDIO when it is set.
    static AudioClipCache& shared();

    // ".wav" is tried before ".ogg"; a name may also carry its extension. Throws
    // AssetError for a bad name, a clip in no folder (naming every path tried) or a
    // broken file (naming it).
    std::shared_ptr<const AudioClip> get(std::string_view name);
    bool contains(std::string_view name) const { return clips_.count(std::string(name)) != 0; }
    size_t size() const { return clips_.size(); }
    void clear() { clips_.clear(); }

private:
    AudioClipCache() = default; // folders settled on first use (the shared cache)
    const std::vector<std::filesystem::path>& folders();

    std::vector<std::filesystem::path> folders_;
    bool located_ = false;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

} // namespace eng
