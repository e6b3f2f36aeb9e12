// Textures by asset name, loaded once: "art/balls/red" finds art/balls/red.svg or .png
// under the asset root. Sprites of the same file share one texture.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/asset_root.h"
#include "engine/assets/texture.h"

namespace eng {

class TextureCache {
public:
    // Reads below `root`, which must outlive the cache.
    explicit TextureCache(const AssetRoot& root = AssetRoot::global()) : root_(&root) {}

    // The process-wide cache on AssetRoot::global().
    static TextureCache& shared();

    // ".svg" is tried before ".png"; `name` may also carry its extension. Throws
    // AssetError naming every path tried when neither exists or the file is broken.
    std::shared_ptr<Texture> get(std::string_view name);
    bool contains(std::string_view name) const { return textures_.count(std::string(name)) != 0; }
    // Drops textures nobody else holds (between scenes).
    void trim();
    void clear() { textures_.clear(); }
    size_t size() const { return textures_.size(); }
    const AssetRoot& root() const { return *root_; }

private:
    const AssetRoot* root_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

} // namespace eng
