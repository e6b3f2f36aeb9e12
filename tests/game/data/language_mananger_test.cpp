// Looking texts up: in the player's language or a given one, the table read once on the
// first lookup, and failures that name what is missing.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_error.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "tests/game/data/language_test_assets.h"

namespace game {
namespace {

using LanguageManangerTest = test::LanguageAssetsTest;

TEST_F(LanguageManangerTest, LooksUpInThePlayersLanguage) {
    // Indexed by the value of Language, so the order must follow the enum. The Turkish text starts
    // with "~", so the placeholder has no fixed place in a text.
    const char* expected[] = {"第~天", "Day ~", "第~天", "Jour ~", "Tag ~", "Día ~", "~. Gün", "Dia ~"};
    for (Language language : kAllLanguages) {
        GameBean::gameLanguage = static_cast<int>(language);
        EXPECT_EQ(LanguageMananger::getText("key_day"), expected[static_cast<size_t>(language)])
            << languageName(language);
    }
}

TEST_F(LanguageManangerTest, LooksUpInAGivenLanguageWhateverThePlayersIs) {
    GameBean::gameLanguage = static_cast<int>(Language::turkish);
    EXPECT_EQ(LanguageMananger::getText(Language::german, "key_play"), "Spielen");
    EXPECT_EQ(LanguageMananger::getText(Language::zhtw, "key_play"), "開始");
    // The two lookups above named their own language and must not have changed the player's, which
    // is still Turkish.
    EXPECT_EQ(LanguageMananger::getText("key_play"), "Oyna");
}

TEST_F(LanguageManangerTest, ReadsTheTableOnceOnTheFirstLookup) {
    EXPECT_TRUE(LanguageMananger::languageDict.empty());
    EXPECT_EQ(LanguageMananger::getText(Language::english, "key_play"), "Play");
    // The dictionary holds one map for each language, all filled by the single lookup in English.
    ASSERT_EQ(LanguageMananger::languageDict.size(), static_cast<size_t>(kLanguageCount));

    // The file changes under a running game: the texts already read stay.
    writeTable("key\tchinese\tenglish\tzhtw\tfrench\tgerman\tspanish\tturkish\tportuguese\n"
               "key_play\t1\tStart\t3\t4\t5\t6\t7\t8\n");
    EXPECT_EQ(LanguageMananger::getText(Language::english, "key_play"), "Play");
    // The rewritten file has no key_day, so reading it again would make this lookup fail.
    EXPECT_EQ(LanguageMananger::getText(Language::english, "key_day"), "Day ~");

    // Drops the texts read so far, which makes the next lookup read the changed file.
    LanguageMananger::resetStatics();
    EXPECT_EQ(LanguageMananger::getText(Language::english, "key_play"), "Start");
}

TEST_F(LanguageManangerTest, KeepsPlaceholdersAndEscapedBreaksForTheCaller) {
    GameBean::gameLanguage = static_cast<int>(Language::french);
    // The expected text holds a backslash followed by an "n", two characters and not a line break;
    // getText hands them on unchanged.
    EXPECT_EQ(LanguageMananger::getText("key_two"), "un\\ndeux");
    EXPECT_EQ(LanguageMananger::getText("key_day"), "Jour ~");
}

TEST_F(LanguageManangerTest, AMissingKeyFailsNamingTheKeyAndLanguage) {
    GameBean::gameLanguage = static_cast<int>(Language::spanish);
    try {
        LanguageMananger::getText("key_nothing");
        FAIL() << "no error";
    } catch (const LanguageKeyError& e) {
        EXPECT_STREQ(e.what(), "no text for key 'key_nothing' in spanish");
    }
    // The table itself was fine and stays loaded.
    EXPECT_EQ(LanguageMananger::getText("key_play"), "Jugar");
}

TEST_F(LanguageManangerTest, AStoredLanguageOutsideTheEightFails) {
    // The eight languages have the values 0 to 7, so 8 is the first one past the end; the explicit
    // -1 below covers the other side.
    GameBean::gameLanguage = 8;
    EXPECT_THROW(LanguageMananger::getText("key_play"), LanguageKeyError);
    EXPECT_THROW(LanguageMananger::getText(static_cast<Language>(-1), "key_play"), LanguageKeyError);
}

TEST_F(LanguageManangerTest, AMissingTableNamesItsPathAndIsTriedAgainLater) {
    // Removed before any lookup, since a table already in memory would hide the loss of its file.
    std::filesystem::remove(tablePath());
    try {
        LanguageMananger::getText(Language::english, "key_play");
        FAIL() << "no error";
    } catch (const eng::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(tablePath().string()), std::string::npos) << e.what();
    }
    // The failed read leaves the dictionary empty, and the lookup after the file is back succeeds
    // without resetStatics().
    EXPECT_TRUE(LanguageMananger::languageDict.empty());

    writeTable(test::smallLanguageTable());
    EXPECT_EQ(LanguageMananger::getText(Language::english, "key_play"), "Play");
}

TEST_F(LanguageManangerTest, ABrokenTableNamesItsPathAndLineAndLoadsNothing) {
    writeTable("key\tchinese\tenglish\tzhtw\tfrench\tgerman\tspanish\tturkish\tportuguese\n"
               "key_play\t1\t2\t3\t4\t5\t6\t7\t8\n"
               "key_play\t1\t2\t3\t4\t5\t6\t7\t8\n");
    try {
        LanguageMananger::getText(Language::english, "key_play");
        FAIL() << "no error";
    } catch (const LanguageTableError& e) {
        EXPECT_EQ(std::string(e.what()), tablePath().string() + ":3: key 'key_play' is already defined on line 2");
    }
    // The valid first record is not kept either; a table loads completely or not at all.
    EXPECT_TRUE(LanguageMananger::languageDict.empty());
}

} // namespace
} // namespace game
