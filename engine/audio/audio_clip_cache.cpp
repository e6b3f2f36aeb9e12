/*
 * Finds a sound by name in an ordered list of folders, loads it on the first request and returns
 * the stored clip afterwards. The folder list is either given at construction or worked out once,
 * on the first lookup that misses. Failed lookups are not stored, so a file added later can still
 * be found.
 */
#include "engine/audio/audio_clip_cache.h"

#include <cstdlib>

#include "engine/assets/asset_root.h"

namespace eng {

namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace

// Marking the folders as located keeps folders() from adding the shared cache's defaults to this
// list.
AudioClipCache::AudioClipCache(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)), located_(true) {}

AudioClipCache& AudioClipCache::shared() {
    static AudioClipCache cache;
    return cache;
}

const std::vector<std::filesystem::path>& AudioClipCache::folders() {
    if (located_) return folders_;
    located_ = true;
    try {
        folders_.push_back(AssetRoot::global().folder() / "audio");
    } catch (const AssetError&) {
        // No asset folder at all: the generated audio still plays.
    }
    // A non-empty variable replaces the compiled-in folder; an empty one counts as unset.
    if (const char* env = std::getenv("MJ_GENERATED_AUDIO"); env && *env) {
        folders_.emplace_back(env);
    } else {
#ifdef MJ_GENERATED_AUDIO
        folders_.emplace_back(MJ_GENERATED_AUDIO);
#endif
    }
    return folders_;
}

std::shared_ptr<const AudioClip> AudioClipCache::get(std::string_view name) {
    const std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;

    static constexpr std::string_view kExtensions[] = {".wav", ".ogg"};
    const bool named = endsWith(name, ".wav") || endsWith(name, ".ogg");
    std::string tried;
    // Folders form the outer loop, so an .ogg in the first folder wins over a .wav in the second.
    for (const std::filesystem::path& folder : folders()) {
        const AssetRoot root(folder);
        for (std::string_view extension : kExtensions) {
            // Names are checked here: nothing outside the folder is reachable.
            const std::filesystem::path file = root.file(name, named ? std::string_view{} : extension);
            if (isFile(file)) {
                std::shared_ptr<const AudioClip> clip = AudioClip::load(file, key);
                clips_.emplace(key, clip);
                return clip;
            }
            tried += "\n  " + file.string();
            // With the extension already in the name, a second pass would try the same path again.
            if (named) break;
        }
    }
    throw AssetError("audio clip '" + key + "' not found; tried:" + (tried.empty() ? std::string(" nothing") : tried));
}

} // namespace eng
