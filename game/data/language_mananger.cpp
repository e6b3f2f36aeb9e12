/*
 * Finds a text by language and key in a table that is loaded when first needed. The getText
 * without a language checks the current language number and hands over to the other one, which
 * loads the table if the dictionary is empty. The returned references point into languageDict, so
 * clearing or reloading it invalidates them.
 */
#include "game/data/language_mananger.h"

#include "engine/assets/asset_root.h"
#include "game/data/game_bean.h"
#include "game/data/my_tools.h"

namespace game {

const std::string& LanguageMananger::getText(std::string_view key) {
    const auto language = languageFromIndex(GameBean::gameLanguage);
    if (!language) {
        throw LanguageKeyError("no text for key '" + std::string(key) + "': the interface language " +
                               std::to_string(GameBean::gameLanguage) + " is none of the eight");
    }
    return getText(*language, key);
}

const std::string& LanguageMananger::getText(Language language, std::string_view key) {
    if (languageDict.empty()) loadTable();
    const auto index = static_cast<size_t>(language);
    // The cast turns a negative language into a huge index, so this one comparison catches values
    // on both sides of the range.
    if (index >= languageDict.size()) {
        throw LanguageKeyError("no text for key '" + std::string(key) + "': language " + std::to_string(index) +
                               " is none of the eight");
    }
    const auto& map = languageDict[index];
    const auto it = map.find(key);
    if (it == map.end()) {
        throw LanguageKeyError("no text for key '" + std::string(key) + "' in " + std::string(languageName(language)));
    }
    return it->second;
}

// The empty dictionary is what makes the next getText load again.
void LanguageMananger::resetStatics() { languageDict.clear(); }

void LanguageMananger::loadTable() {
    languageDict.clear();
    const eng::AssetRoot& root = eng::AssetRoot::global();
    const std::string path = root.file("Datas/" + std::string(kTableName), ".txt").string();
    // Filled completely before it is kept: a broken table leaves the dictionary empty.
    languageDict = LanguageTable::parse(MyTools::loadTxt(root, kTableName), path);
}

} // namespace game
