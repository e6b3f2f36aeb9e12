/*
 * Looks an image up by name in a map and, on a miss, turns the name into a path under the asset
 * root, loads it and stores the result. The entry is added only after the load succeeds, so a name
 * that failed is tried afresh on the next request.
 */
#include "engine/assets/texture_cache.h"

#include <system_error>

namespace eng {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::get(std::string_view name) {
    std::string key(name);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;

    std::filesystem::path file;
    if (endsWith(name, ".svg") || endsWith(name, ".png")) {
        // The four-character ending is split off because the root takes name and extension
        // separately: "art/balls/red.svg" becomes "art/balls/red" and ".svg".
        file = root_->file(name.substr(0, name.size() - 4), name.substr(name.size() - 4));
    } else {
        std::filesystem::path svg = root_->file(name, ".svg");
        std::filesystem::path png = root_->file(name, ".png");
        if (isFile(svg)) file = svg;
        else if (isFile(png)) file = png;
        else throw AssetError("no image '" + key + "': tried " + svg.string() + " and " + png.string());
    }
    if (!isFile(file)) throw AssetError("no image file " + file.string());
    auto texture = Texture::load(file);
    textures_.emplace(std::move(key), texture);
    return texture;
}

void TextureCache::trim() {
    // A count of 1 means the map's own reference is the last one.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace eng
