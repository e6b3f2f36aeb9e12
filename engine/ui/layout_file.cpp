#include "engine/ui/layout_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/asset_error.h"
#include "engine/assets/asset_root.h"
#include "engine/ui/layout_error.h"

namespace eng {

namespace {

// Line and column (1-based) of a byte offset, as editors count them.
std::pair<size_t, size_t> lineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// nlohmann's message without its "[json.exception...] parse error at line L, column C: " lead.
std::string plainMessage(const std::string& what) {
    const size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

std::string LayoutFile::pathOf(std::string_view name) { return "ui/" + std::string(name) + ".json"; }

LayoutFile LayoutFile::load(std::string_view name) { return load(AssetRoot::global(), name); }

LayoutFile LayoutFile::load(const AssetRoot& root, std::string_view name) {
    std::filesystem::path file;
    try {
        file = root.file("ui/" + std::string(name), ".json");
    } catch (const AssetError& e) {
        throw LayoutError(pathOf(name) + ": cannot be read: " + e.what());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LayoutError(pathOf(name) + ": cannot be read: " + file.string());
    std::ostringstream content;
    content << in.rdbuf();
    return parse(std::move(content).str(), name);
}

LayoutFile LayoutFile::parse(std::string_view text, std::string_view name) {
    LayoutFile file;
    file.name = std::string(name);
    file.path = pathOf(name);
    try {
        file.root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The byte is the one the parser stopped at; point at it, not past it.
        const auto [line, column] = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        throw LayoutError(file.path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                          plainMessage(e.what()));
    }
    return file;
}

} // namespace eng
