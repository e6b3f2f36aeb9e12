// The eight interface languages. The numbers are stored in the player's data and are
// also the order of the text columns in the language table, so they never change.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

enum class Language : int {
    chinese = 0, // Simplified Chinese
    english = 1,
    zhtw = 2, // Traditional Chinese
    french = 3,
    german = 4,
    spanish = 5,
    turkish = 6,
    portuguese = 7,
};

inline constexpr int kLanguageCount = 8;

// Every language in column order.
inline constexpr std::array<Language, kLanguageCount> kAllLanguages{
    Language::chinese, Language::english, Language::zhtw,    Language::french,
    Language::german,  Language::spanish, Language::turkish, Language::portuguese,
};

// The enumerator's name ("chinese", "zhtw"...): the language table's column titles.
std::string_view languageName(Language language);
std::optional<Language> languageFromName(std::string_view name);

// The language for a stored number, or nullopt when the number is none of the eight.
std::optional<Language> languageFromIndex(int index);

} // namespace game
