// The readable source of the language table and the table written from it: every rule
// that keeps a translation from breaking the table or losing a number or a line break.
#include <gtest/gtest.h>

#include <string>

#include "game/data/language_source.h"
#include "game/data/language_table.h"

namespace game {
namespace {

// One entry in JSON with the eight texts; `extra` adds members, `texts` replaces some.
std::string entryJson(const std::string& key, const std::string& english, const std::string& others,
                      const std::string& extra = "") {
    // Keys, texts and `extra` are pasted in with no escaping, so callers write JSON escapes
    // themselves: "a\\\\nb" in C++ is a\\nb in the JSON and becomes a, backslash, n, b once
    // parsed. `extra` lands before the language members, which is how a case below gets a second
    // "german" into the object.
    std::string json = "{\"key\": \"" + key + "\", \"note\": \"where it shows\"" + extra;
    for (Language language : kAllLanguages) {
        json += ", \"" + std::string(languageName(language)) + "\": \"" +
                (language == Language::english ? english : others) + "\"";
    }
    return json + "}";
}

// The caller puts the commas between entries, so a deliberately broken list can be passed through
// as it is.
std::string sourceJson(const std::string& entries) { return "{\"about\": \"test\", \"entries\": [" + entries + "]}"; }

// key_b is placed ahead of key_a, so a parser that sorted its entries by key would fail here.
TEST(LanguageSourceTest, ReadsEntriesInOrderWithTheirTexts) {
    const auto entries = LanguageSource::parse(
        sourceJson(entryJson("key_b", "Day ~", "J ~") + "," + entryJson("key_a", "a\\\\nb", "c\\\\nd")), "s.json");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "key_b");
    EXPECT_EQ(entries[0].note, "where it shows");
    EXPECT_EQ(entries[0].texts[static_cast<size_t>(Language::english)], "Day ~");
    EXPECT_EQ(entries[0].texts[static_cast<size_t>(Language::portuguese)], "J ~");
    EXPECT_EQ(entries[1].key, "key_a");
    EXPECT_EQ(entries[1].texts[static_cast<size_t>(Language::english)], "a\\nb"); // backslash and n
}

// Each row holds a source with one fault and the start of the message it must give. Where a fault
// touches several languages, the first in Language order is named: with every text but the English
// one empty, the error speaks of chinese. Placeholder and break counts are measured against the
// English text, so "Day ~" beside "Jour" reads as 0 where english has 1.
TEST(LanguageSourceTest, RefusesWhatWouldBreakTheTableOrATranslation) {
    const std::string good = entryJson("key_ok", "Fine", "Bien");
    struct Case {
        const char* what;
        std::string json;
        std::string message;
    };
    const Case cases[] = {
        {"not JSON", "{\"entries\": [", "s.json: [json.exception.parse_error.101] parse error at line 1, column 14"},
        {"no list", "{\"about\": \"x\"}", "s.json: expected an \"entries\" list"},
        {"bad key", sourceJson(entryJson("claim", "a", "b")),
         "s.json: entry 1: key 'claim' does not start with \"key_\" and a name"},
        {"key with a space", sourceJson(entryJson("key_a b", "a", "b")),
         "s.json: key 'key_a b': only letters, digits and '_' may form a key"},
        {"repeated key", sourceJson(good + "," + good), "s.json: key 'key_ok' appears twice"},
        {"missing language", sourceJson("{\"key\": \"key_x\", \"english\": \"a\"}"), "s.json: key 'key_x': no text for chinese"},
        {"misspelt language", sourceJson(entryJson("key_x", "a", "b", ", \"franch\": \"c\"")),
         "s.json: key 'key_x': unknown member \"franch\" (expected key, note or a language name)"},
        {"language twice", sourceJson(entryJson("key_x", "a", "b", ", \"german\": \"c\"")),
         "s.json: member \"german\" appears twice in one object"},
        {"empty text", sourceJson(entryJson("key_x", "a", "")), "s.json: key 'key_x', chinese: empty text"},
        {"tab in a text", sourceJson(entryJson("key_x", "a\\tb", "b")),
         "s.json: key 'key_x', english: control character (tab or line end) in the text; write a line break as \\n"},
        {"real line break", sourceJson(entryJson("key_x", "a", "b\\nc")),
         "s.json: key 'key_x', chinese: control character (tab or line end) in the text; write a line break as \\n"},
        {"stray backslash", sourceJson(entryJson("key_x", "a\\\\tb", "b")),
         "s.json: key 'key_x', english: a backslash may only start \\n"},
        {"placeholder lost", sourceJson(entryJson("key_x", "Day ~", "Jour")),
         "s.json: key 'key_x', chinese: 0 \"~\" where english has 1"},
        {"break lost", sourceJson(entryJson("key_x", "a\\\\nb", "ab")),
         "s.json: key 'key_x', chinese: 0 \"\\n\" where english has 1"},
    };
    // A row that raises no error is recorded with ADD_FAILURE, which does not end the test, so the
    // remaining rows still run.
    for (const Case& c : cases) {
        try {
            LanguageSource::parse(c.json, "s.json");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LanguageSourceError& e) {
            // Comparing just the start lets the JSON library add its own detail after the column
            // number. The check still catches a message that is too short, because substr then
            // returns the whole shorter text and the two differ.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.what << "\n" << e.what();
        }
    }
}

// The texts are given by position, so their order must be that of Language: chinese first,
// portuguese last. The Turkish text has its "~" at the front, which shows that a placeholder may
// move within a translation as long as the count stays the same.
TEST(LanguageSourceTest, WritesHeaderAndOneLinePerKeyInLanguageOrder) {
    LanguageEntry entry;
    entry.key = "key_day";
    entry.texts = {"第~天", "Day ~", "第~天", "Jour ~", "Tag ~", "Día ~", "~. Gün", "Dia ~"};
    const std::string table = LanguageSource::tableText({entry});
    EXPECT_EQ(table, "key\tchinese\tenglish\tzhtw\tfrench\tgerman\tspanish\tturkish\tportuguese\n"
                     "key_day\t第~天\tDay ~\t第~天\tJour ~\tTag ~\tDía ~\t~. Gün\tDia ~\n");
    // Writing the same entry again must give the same text, so nothing may carry over from one
    // call to the next.
    EXPECT_EQ(LanguageSource::tableText({entry}), table);
    // Reading the result back with the game's own parser ties the writer to the reader; a change
    // of format on one side alone fails here.
    EXPECT_EQ(LanguageTable::parse(table, "t")[static_cast<size_t>(Language::turkish)].at("key_day"), "~. Gün");
}

TEST(LanguageSourceTest, RefusesATextTheTableWouldNotGiveBack) {
    // The table is trimmed as a whole when read, so a space ending the last line is lost.
    LanguageEntry first;
    first.key = "key_a";
    // The Portuguese text also ends its line with this space, but the line of key_b follows, so
    // trimming the ends of the table does not reach it.
    first.texts.fill("Free today: "); // inside the table: kept
    LanguageEntry last;
    last.key = "key_b";
    last.texts.fill("end");
    EXPECT_NO_THROW(LanguageSource::tableText({first, last}));
    // Portuguese is the last column and key_b the last key, so after "end " comes nothing but the
    // final line end. Trimming takes both away and the text would read back as "end", which is why
    // tableText must refuse it.
    last.texts[static_cast<size_t>(Language::portuguese)] = "end ";
    try {
        LanguageSource::tableText({first, last});
        FAIL() << "no error";
    } catch (const LanguageSourceError& e) {
        EXPECT_STREQ(e.what(), "key 'key_b', portuguese: the text would not read back unchanged from the table");
    }
}

} // namespace
} // namespace game
