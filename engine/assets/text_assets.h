// Text assets: tables and texts shipped with the game, addressed by name without the
// extension ("Datas/LevelData" is <asset folder>/Datas/LevelData.txt).
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/asset_root.h"

namespace eng {

// The file's text with a leading UTF-8 byte order mark removed. A missing or unreadable
// file, or a name that leaves the asset folder, throws AssetError naming the full path.
std::string loadTextAsset(const AssetRoot& root, std::string_view name);
std::string loadTextAsset(std::string_view name); // below AssetRoot::global()

} // namespace eng
