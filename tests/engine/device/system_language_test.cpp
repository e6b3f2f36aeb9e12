/*
 * Checks how a locale name becomes a language tag, and which environment variable supplies that
 * name. languageTagFromLocaleName is run on good and bad names by itself, then systemLanguageTag
 * is run on whole environments. Those environments are maps behind a lookup function, so the
 * variables of the machine running the tests play no part.
 */
#include "engine/device/system_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace eng {
namespace {

TEST(SystemLanguage, LocaleNamesBecomeTags) {
    struct Case {
        const char* locale;
        const char* tag;
    };
    // The encoding and the @ part are dropped and letter case is put right, so PT-br gives pt-BR.
    // For Chinese a script outranks the region: zh-Hant-CN gives zh-TW.
    const Case cases[] = {
        {"en_US.UTF-8", "en-US"}, {"en_GB", "en-GB"},        {"fr", "fr"},
        {"fr_FR.UTF-8", "fr-FR"}, {"de_DE@euro", "de-DE"},   {"de_DE.ISO-8859-15@euro", "de-DE"},
        {"es", "es"},             {"es_419.UTF-8", "es-419"}, {"tr_TR.UTF-8", "tr-TR"},
        {"pt_BR.UTF-8", "pt-BR"}, {"PT-br", "pt-BR"},         {"sr_RS@latin", "sr-RS"},
        {"sr-Latn-RS", "sr-Latn-RS"}, {"fil_PH", "fil-PH"},   {"en_US_POSIX", "en-US"},
        // Chinese comes down to its script.
        {"zh_CN.UTF-8", "zh-CN"}, {"zh", "zh-CN"},            {"zh_SG", "zh-CN"},
        {"zh-Hans", "zh-CN"},     {"zh_TW.UTF-8", "zh-TW"},   {"zh_HK", "zh-TW"},
        {"zh_MO", "zh-TW"},       {"zh-Hant", "zh-TW"},       {"zh-Hant-CN", "zh-TW"},
        {"zh-Hans-HK", "zh-CN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageTagFromLocaleName(c.locale), std::optional<std::string>(c.tag)) << c.locale;
    }
}

TEST(SystemLanguage, NamesWithoutALanguageAreRejected) {
    // The table above accepts languages of two and three letters; "e" is too short and "english"
    // too long.
    for (const char* name : {"", "e", "english", "12_US", ".UTF-8", "_US", "@euro"}) {
        EXPECT_EQ(languageTagFromLocaleName(name), std::nullopt) << "'" << name << "'";
    }
}

TEST(SystemLanguage, EnvironmentPrecedence) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Env env;
        const char* tag;
    };
    // LANGUAGE is a list whose first usable entry wins, but it counts only when the other
    // variables name a real locale, so LANG=C with LANGUAGE=fr stays "en".
    const Case cases[] = {
        {"nothing set", {}, "en"},
        {"LANG only", {{"LANG", "fr_FR.UTF-8"}}, "fr-FR"},
        {"LC_MESSAGES over LANG", {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "de-DE"},
        {"LC_ALL over both", {{"LANG", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "tr_TR"}}, "tr-TR"},
        {"empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "es_ES"}}, "es-ES"},
        {"LANGUAGE over the locale", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pt_BR:pt:en"}}, "pt-BR"},
        {"LANGUAGE skips bad entries", {{"LANG", "en_US"}, {"LANGUAGE", "::x:zh_TW"}}, "zh-TW"},
        {"LANGUAGE all bad", {{"LANG", "de_DE"}, {"LANGUAGE", "1:"}}, "de-DE"},
        {"C locale ignores LANGUAGE", {{"LANG", "C"}, {"LANGUAGE", "fr"}}, "en"},
        {"no locale ignores LANGUAGE", {{"LANGUAGE", "fr"}}, "en"},
        {"C.UTF-8", {{"LC_ALL", "C.UTF-8"}}, "en"},
        {"POSIX", {{"LC_ALL", "POSIX"}, {"LANG", "fr_FR"}}, "en"},
        {"unreadable locale", {{"LANG", "???"}}, "en"},
    };
    for (const Case& c : cases) {
        const auto lookup = [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            // Null stands for an unset variable, as with getenv, while an empty string is one that
            // is set but empty.
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(systemLanguageTag(lookup), c.tag) << c.what;
    }
}

} // namespace
} // namespace eng
