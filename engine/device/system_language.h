// The device's language as a short tag ("en-US", "fr", "pt-BR", "zh-CN", "zh-TW"), read
// from the POSIX locale environment. Chinese is always reduced to zh-CN (Simplified) or
// zh-TW (Traditional), the one distinction that decides which script the player reads.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Returns the value of an environment variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// GNU gettext's order: the locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG;
// a "C"/"POSIX" (or absent) locale means "en" whatever LANGUAGE says; otherwise the first
// usable entry of the colon-separated LANGUAGE list wins, then the locale itself.
std::string systemLanguageTag(const EnvironmentLookup& lookup);
std::string systemLanguageTag(); // from the process environment

// "pt_BR.UTF-8", "de_DE@euro", "zh-Hant-HK" -> "pt-BR", "de-DE", "zh-TW". Nullopt when the
// name does not start with a 2- or 3-letter language code.
std::optional<std::string> languageTagFromLocaleName(std::string_view localeName);

} // namespace eng
