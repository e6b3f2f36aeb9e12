/*
 * Turns the text of the language table into one key-to-text map per language. It trims the text,
 * splits it into lines with MyTools, cuts the lines after the header at their tabs and spreads the
 * columns over the maps. The first bad line throws, so a caller gets either complete maps or none.
 */
#include "game/data/language_table.h"

#include "game/data/language.h"
#include "game/data/my_tools.h"

namespace game {

namespace {

std::string where(std::string_view origin, size_t line) {
    return std::string(origin) + ":" + std::to_string(line) + ": ";
}

} // namespace

std::vector<LanguageTable::TextMap> LanguageTable::parse(std::string_view text, std::string_view origin) {
    // The lines trimmed off the front still count, so errors name the line an editor shows.
    const std::string_view trimmed = MyTools::trim(text);
    size_t lineNumber = 1;
    for (size_t i = 0; i < static_cast<size_t>(trimmed.data() - text.data()); ++i) {
        if (text[i] == '\n') ++lineNumber;
    }

    std::vector<TextMap> maps(kLanguageCount);
    std::vector<std::string_view> columns;
    const std::vector<std::string> lines = MyTools::splitTxt(trimmed);
    TextMap firstLine; // key -> the line it was defined on, for the duplicate message
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t number = lineNumber + i;
        std::string_view line = lines[i];
        // A table saved with Windows line ends still reads the same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // The columns are views into lines[i], so they hold only while lines lives; the maps get
        // copies.
        columns.clear();
        size_t start = 0;
        while (true) {
            const size_t tab = line.find('\t', start);
            columns.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        // A blank line inside the table counts as one empty column and is refused here too.
        if (columns.size() != static_cast<size_t>(kLanguageCount) + 1) {
            throw LanguageTableError(where(origin, number) + "expected " + std::to_string(kLanguageCount + 1) +
                                     " tab-separated columns (the key and one text per language), found " +
                                     std::to_string(columns.size()));
        }
        const std::string key(columns[0]);
        if (key.empty()) throw LanguageTableError(where(origin, number) + "empty key");
        // For a repeated key emplace keeps the earlier entry, so seen gives the line of the first
        // definition.
        auto [seen, added] = firstLine.emplace(key, std::to_string(number));
        if (!added) {
            throw LanguageTableError(where(origin, number) + "key '" + key + "' is already defined on line " + seen->second);
        }
        for (size_t k = 0; k < static_cast<size_t>(kLanguageCount); ++k) {
            maps[k].emplace(key, std::string(columns[k + 1]));
        }
    }
    return maps;
}

} // namespace game
