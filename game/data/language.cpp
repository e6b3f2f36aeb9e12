/*
 * Maps languages to their table names and back, and checks stored numbers before they become a
 * Language.
 */
#include "game/data/language.h"

namespace game {

namespace {

// Indexed by the enumerator's number, so the order must follow Language.
constexpr std::array<std::string_view, kLanguageCount> kNames{
    "chinese", "english", "zhtw", "french", "german", "spanish", "turkish", "portuguese",
};

} // namespace

// A value outside the enumeration gives an empty name.
std::string_view languageName(Language language) {
    const auto index = static_cast<size_t>(language);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Language> languageFromName(std::string_view name) {
    for (Language language : kAllLanguages) {
        if (languageName(language) == name) return language;
    }
    return std::nullopt;
}

std::optional<Language> languageFromIndex(int index) {
    if (index < 0 || index >= kLanguageCount) return std::nullopt;
    return static_cast<Language>(index);
}

} // namespace game
