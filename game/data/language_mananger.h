// Localised texts: every text the player reads is looked up here by its key ("key_claim")
// in the current interface language (GameBean::gameLanguage) or in a given one. The table
// "Datas/LanguageData" is read on the first lookup and kept for the run.
//
//   t_claim->text = LanguageMananger::getText("key_claim");
//   std::string day = LanguageMananger::getText(Language::german, "key_day"); // "Tag ~"
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/language.h"
#include "game/data/language_table.h"

namespace game {

// A lookup of a key that the table lacks (or of a language that is none of the eight).
class LanguageKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LanguageMananger {
public:
    static constexpr std::string_view kTableName = "LanguageData"; // under "Datas/"

    // One map from key to text per Language value, in enumeration order; empty until the
    // first lookup.
    static inline std::vector<LanguageTable::TextMap> languageDict;

    // Throw LanguageKeyError for an unknown key. A missing or broken table throws the
    // asset's or the table's error, naming its path.
    static const std::string& getText(std::string_view key);
    static const std::string& getText(Language language, std::string_view key);

    // Tests: forget the table, so the next lookup reads it again.
    static void resetStatics();

    // Reads the table now; the start-up does, so a missing or broken table stops the game
    // with its message before any screen needs a text.
    static void loadTable();
};

} // namespace game
