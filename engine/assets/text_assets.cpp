/*
 * Reads a whole text file below an asset root into a string, leaving the rules for names to
 * AssetRoot::file().
 */
#include "engine/assets/text_assets.h"

#include <fstream>
#include <sstream>

namespace eng {

std::string loadTextAsset(const AssetRoot& root, std::string_view name) {
    const std::filesystem::path path = root.file(name, ".txt");
    std::error_code ec;
    // Opening a directory as a stream can succeed, so the file type is checked before the stream
    // is made.
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw AssetError("text asset '" + std::string(name) + "' not found: " + path.string());
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError("cannot read text asset " + path.string());
    std::ostringstream content;
    content << in.rdbuf();
    std::string text = std::move(content).str();
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

std::string loadTextAsset(std::string_view name) {
    return loadTextAsset(AssetRoot::global(), name);
}

} // namespace eng
