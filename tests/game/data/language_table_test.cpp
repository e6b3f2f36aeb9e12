// Reading the language table format: columns in Language order, texts kept byte for byte,
// and clear errors for lines a packaging mistake would produce.
#include <gtest/gtest.h>

#include <string>

#include "game/data/language.h"
#include "game/data/language_table.h"
#include "tests/game/data/language_test_assets.h"

namespace game {
namespace {

// A language's number serves as an index in many places, such as the parsed maps and an entry's
// texts, and it is also its table column less one. The enum value, the name, both lookups and the
// place in kAllLanguages therefore have to agree; moving one language would attach texts to the
// wrong one.
TEST(LanguageTest, NamesAndNumbersFollowTheStoredOrder) {
    struct Case {
        Language language;
        int number;
        const char* name;
    };
    const Case cases[] = {
        {Language::chinese, 0, "chinese"}, {Language::english, 1, "english"}, {Language::zhtw, 2, "zhtw"},
        {Language::french, 3, "french"},   {Language::german, 4, "german"},   {Language::spanish, 5, "spanish"},
        {Language::turkish, 6, "turkish"}, {Language::portuguese, 7, "portuguese"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.language), c.number) << c.name;
        EXPECT_EQ(languageName(c.language), c.name);
        EXPECT_EQ(languageFromName(c.name), c.language);
        EXPECT_EQ(languageFromIndex(c.number), c.language);
        EXPECT_EQ(kAllLanguages[static_cast<size_t>(c.number)], c.language);
    }
    // The two numbers just outside the valid range 0 to 7. An unknown number or name gives nullopt
    // rather than a default language, so the caller has to decide what to do.
    EXPECT_EQ(languageFromIndex(-1), std::nullopt);
    EXPECT_EQ(languageFromIndex(kLanguageCount), std::nullopt);
    EXPECT_EQ(languageFromName("italian"), std::nullopt);
}

// The expected words are indexed by language number, like the maps themselves. The size check also
// shows that the header line did not become a fourth key.
TEST(LanguageTableTest, EachColumnFillsTheMapOfItsLanguage) {
    const auto maps = LanguageTable::parse(test::smallLanguageTable(), "LanguageData.txt");
    ASSERT_EQ(maps.size(), static_cast<size_t>(kLanguageCount));
    const char* play[] = {"开始", "Play", "開始", "Jouer", "Spielen", "Jugar", "Oyna", "Jogar"};
    for (Language language : kAllLanguages) {
        const auto& map = maps[static_cast<size_t>(language)];
        EXPECT_EQ(map.size(), 3u);
        EXPECT_EQ(map.at("key_play"), play[static_cast<size_t>(language)]) << languageName(language);
    }
    // French is column 4 of its line (the key is column 0).
    EXPECT_EQ(maps[static_cast<size_t>(Language::french)].at("key_day"), "Jour ~");
}

TEST(LanguageTableTest, TextsKeepPlaceholdersEscapesAndInnerSpaces) {
    // The first line has no tabs at all, yet it passes, so the column count is not checked there.
    // In the second line the doubled backslashes put a real backslash and an n in the table, while
    // \t is a real tab that separates columns.
    const std::string table = "header line, never read\n"
                              "key_a\t ~ \t~\\n\ta\\nb\t \ttab-free\tx\ty\tz\n";
    const auto maps = LanguageTable::parse(table, "t");
    // Spaces around a text survive because single columns are not trimmed; this also lets a text
    // be one space, as in column 4 below.
    EXPECT_EQ(maps[0].at("key_a"), " ~ ");
    EXPECT_EQ(maps[1].at("key_a"), "~\\n"); // backslash and n, not a line break
    EXPECT_EQ(maps[2].at("key_a"), "a\\nb");
    EXPECT_EQ(maps[3].at("key_a"), " ");
    EXPECT_EQ(maps[7].at("key_a"), "z");
}

TEST(LanguageTableTest, HeaderAloneOrWindowsLineEndsRead) {
    // This header has two columns instead of nine and is still accepted; with no lines after it,
    // the maps come back empty rather than as an error.
    EXPECT_TRUE(LanguageTable::parse("key\tchinese\n", "t")[0].empty());
    // key_a shows that the carriage return is dropped line by line: its line is inside the table,
    // where trimming the ends would not help, and the last text would otherwise read "8\r".
    const auto maps = LanguageTable::parse("h\r\nkey_a\t1\t2\t3\t4\t5\t6\t7\t8\r\nkey_b\t1\t2\t3\t4\t5\t6\t7\t8\r\n", "t");
    EXPECT_EQ(maps[7].at("key_a"), "8");
    EXPECT_EQ(maps[7].at("key_b"), "8");
}

TEST(LanguageTableTest, BrokenLinesNameTheTableAndTheLine) {
    struct Case {
        const char* what;
        std::string table;
        std::string message;
    };
    const Case cases[] = {
        {"too few columns", "h\nkey_a\t1\t2\t3\t4\t5\t6\t7\n",
         "assets/Datas/LanguageData.txt:2: expected 9 tab-separated columns (the key and one text per language), found 8"},
        {"too many columns", "h\nkey_a\t1\t2\t3\t4\t5\t6\t7\t8\nkey_b\t1\t2\t3\t4\t5\t6\t7\t8\t9\n",
         "assets/Datas/LanguageData.txt:3: expected 9 tab-separated columns (the key and one text per language), found 10"},
        {"blank line inside", "h\nkey_a\t1\t2\t3\t4\t5\t6\t7\t8\n\nkey_b\t1\t2\t3\t4\t5\t6\t7\t8\n",
         "assets/Datas/LanguageData.txt:3: expected 9 tab-separated columns (the key and one text per language), found 1"},
        {"line numbers count leading blank lines", "\n\nh\nkey_a\t1\t2\n",
         "assets/Datas/LanguageData.txt:4: expected 9 tab-separated columns (the key and one text per language), found 3"},
        {"empty key", "h\n\t1\t2\t3\t4\t5\t6\t7\t8\n", "assets/Datas/LanguageData.txt:2: empty key"},
        {"duplicate key", "h\nkey_a\t1\t2\t3\t4\t5\t6\t7\t8\nkey_b\t1\t2\t3\t4\t5\t6\t7\t8\nkey_a\t1\t2\t3\t4\t5\t6\t7\t8\n",
         "assets/Datas/LanguageData.txt:4: key 'key_a' is already defined on line 2"},
    };
    for (const Case& c : cases) {
        try {
            LanguageTable::parse(c.table, "assets/Datas/LanguageData.txt");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LanguageTableError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

} // namespace
} // namespace game
