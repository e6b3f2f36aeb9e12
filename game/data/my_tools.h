// Reading the shipped text tables under "Datas/": the whole text, trimmed, and its lines.
// The language table and the configuration tables are read through these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_root.h"

namespace game {

class MyTools {
public:
    // The text of the asset "Datas/" + fileName, trimmed of white space at both ends.
    // A missing asset throws eng::AssetError naming its path.
    static std::string loadTxt(std::string_view fileName);
    static std::string loadTxt(const eng::AssetRoot& root, std::string_view fileName);

    // `txt` trimmed, then split at every line feed (a carriage return stays in its line).
    // An empty text is one empty line.
    static std::vector<std::string> splitTxt(std::string_view txt);

    static std::string_view trim(std::string_view text);

    // A count-down's field: at least two digits, "07", "59", "100".
    static std::string twoDigits(long long value);
};

} // namespace game
