// A parsed interface layout file: the widget tree of one window (or of a shared widget)
// as JSON, with the name it is known by. "level_hud" is assets/ui/level_hud.json; the
// format itself is described in layout_builder.h.
//
//   LayoutFile hud = LayoutFile::load("level_hud");   // throws LayoutError: file, line, column
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class AssetRoot;

struct LayoutFile {
    std::string name;  // "level_hud", "kit/close_button"
    std::string path;  // what errors call it: "ui/level_hud.json"
    nlohmann::json root;

    // Reads "<asset root>/ui/<name>.json". A file that cannot be read, or that is not
    // JSON, throws LayoutError ("ui/x.json:3:14: ..." for a syntax error).
    static LayoutFile load(std::string_view name);
    static LayoutFile load(const AssetRoot& root, std::string_view name);
    // The same from a text in memory; `name` is used as above.
    static LayoutFile parse(std::string_view text, std::string_view name);

    // "ui/<name>.json", as messages name a layout.
    static std::string pathOf(std::string_view name);
};

} // namespace eng
