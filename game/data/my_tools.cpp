/*
 * Loads text assets and cuts them into trimmed text and lines, with a small number formatter for
 * count-downs beside them.
 */
#include "game/data/my_tools.h"

#include <cstdio>

#include "engine/assets/text_assets.h"

namespace game {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::string MyTools::twoDigits(long long value) {
    // The longest long long takes 20 characters with its sign, plus the closing zero, so 24 is
    // enough.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02lld", value);
    return digits;
}

// The result is a view into text, not a copy; the table parsers rely on this when they subtract
// data pointers to count the lines cut off the front.
std::string_view MyTools::trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string MyTools::loadTxt(std::string_view fileName) {
    return loadTxt(eng::AssetRoot::processDefault(), fileName);
}

std::string MyTools::loadTxt(const eng::AssetRoot& root, std::string_view fileName) {
    const std::string text = eng::loadTextAsset(root, "Datas/" + std::string(fileName));
    return std::string(trim(text));
}

std::vector<std::string> MyTools::splitTxt(std::string_view txt) {
    txt = trim(txt);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = txt.find('\n', start);
        // The last line has no line feed after it: "a\n\nb" gives "a", an empty line and "b".
        if (end == std::string_view::npos) {
            lines.emplace_back(txt.substr(start));
            return lines;
        }
        lines.emplace_back(txt.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace game
