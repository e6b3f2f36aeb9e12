// The shipped language table: exactly what make_language writes from its readable source,
// and complete for every key the game's code looks up (tools/language/required_keys.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/language_source.h"
#include "game/data/language_table.h"
#include "game/data/my_tools.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The folder comes from a macro set by the build. The constants below are derived from this one,
// so it must stay first: they are initialised from top to bottom.
const fs::path kAssets = MJ_SOURCE_ASSETS;
const fs::path kShippedTable = kAssets / "Datas" / "LanguageData.txt";
// The tools folder lies beside the assets folder. The macro must not end in a slash, since
// parent_path() would then only remove the slash.
const fs::path kSource = kAssets.parent_path() / "tools" / "language" / "strings.json";
const fs::path kRequiredKeys = kAssets.parent_path() / "tools" / "language" / "required_keys.txt";

// Reads the bytes unchanged, as the byte comparison needs. A file that cannot be opened gives an
// empty string, so callers have to check for that themselves.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

struct RequiredKey {
    std::string key;
    bool placeholder = false; // "~" filled in by the code
    bool lineBreaks = false;  // "\n" turned into line breaks by the code
    // Counted from 1, for failure messages that point into the list.
    int line = 0;
};

// A line holds a key and then its marks, separated by spaces: "key_day ~" gives the key key_day
// with placeholder set.
std::vector<RequiredKey> readRequiredKeys() {
    std::vector<RequiredKey> keys;
    std::istringstream in(readFile(kRequiredKeys));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Skipped lines still count, because the loop header advances the number.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        RequiredKey required;
        required.line = number;
        words >> required.key;
        for (std::string mark; words >> mark;) {
            // An unknown mark fails the test but does not stop the reading, so the key is still
            // returned and checked.
            if (mark == "~") required.placeholder = true;
            else if (mark == "\\n") required.lineBreaks = true;
            else ADD_FAILURE() << kRequiredKeys.string() << ":" << number << ": unknown mark '" << mark << "'";
        }
        keys.push_back(required);
    }
    return keys;
}

TEST(LanguageShippedTest, TableIsTheGeneratorsOutputByteForByte) {
    const std::string generated = LanguageSource::tableText(LanguageSource::load(kSource));
    const std::string shipped = readFile(kShippedTable);
    // Comparing inside EXPECT_TRUE keeps the failure to this message instead of printing both
    // tables in full.
    EXPECT_TRUE(shipped == generated) << kShippedTable.string() << " differs from what make_language writes from "
                                      << kSource.string() << "; run make_language";
}

TEST(LanguageShippedTest, EveryKeyTheCodeLooksUpHasAllEightTexts) {
    const auto maps = LanguageTable::parse(readFile(kShippedTable), kShippedTable.string());
    const auto required = readRequiredKeys();
    // Without this, a missing or empty list would let the loops below pass with nothing checked.
    ASSERT_FALSE(required.empty()) << kRequiredKeys.string();
    for (const RequiredKey& r : required) {
        for (Language language : kAllLanguages) {
            const auto& map = maps[static_cast<size_t>(language)];
            const auto it = map.find(r.key);
            if (it == map.end()) {
                ADD_FAILURE() << r.key << " (" << kRequiredKeys.string() << ":" << r.line << ") is not in the table";
                // Leaves only the loop over the languages, so a key that is absent is reported
                // once and the next key is still checked.
                break;
            }
            EXPECT_FALSE(it->second.empty()) << r.key << " has no " << languageName(language) << " text";
            if (r.placeholder) {
                EXPECT_NE(it->second.find('~'), std::string::npos)
                    << r.key << " in " << languageName(language) << " lost the '~' the code fills in";
            }
        }
    }
}

TEST(LanguageShippedTest, OnlyTextsTheCodeBreaksHoldBackslashN) {
    // A label shows its text as it is, so "\n" there would appear as a backslash.
    std::vector<std::string> breaking;
    // Collects the keys whose marks say that the code itself turns "\n" into line breaks; those
    // are exempt from the check below.
    for (const RequiredKey& r : readRequiredKeys()) {
        if (r.lineBreaks) breaking.push_back(r.key);
    }
    const auto maps = LanguageTable::parse(readFile(kShippedTable), kShippedTable.string());
    for (Language language : kAllLanguages) {
        for (const auto& [key, text] : maps[static_cast<size_t>(language)]) {
            const bool allowed = std::find(breaking.begin(), breaking.end(), key) != breaking.end();
            if (!allowed) {
                // Searches for a backslash followed by "n", not for a real line break.
                EXPECT_EQ(text.find("\\n"), std::string::npos) << key << " in " << languageName(language);
            }
        }
    }
}

TEST(LanguageShippedTest, EveryShippedEndlessSceneHasAName) {
    const fs::path endless = kAssets / "Datas" / "EndlessLevelData.txt";
    if (!fs::exists(endless)) GTEST_SKIP() << "no endless table shipped yet";
    // One entry is taken off for the header: four entries mean three scenes and the keys
    // key_endlessName_1 to key_endlessName_3. The file needs at least its header, or the unsigned
    // subtraction would wrap.
    const size_t scenes = MyTools::splitTxt(readFile(endless)).size() - 1;
    const auto maps = LanguageTable::parse(readFile(kShippedTable), kShippedTable.string());
    const auto required = readRequiredKeys();
    for (size_t n = 1; n <= scenes; ++n) {
        const std::string key = "key_endlessName_" + std::to_string(n);
        // Looking in the first language is enough here. The second check puts the key on the
        // required list, and the test of that list covers all eight languages.
        EXPECT_TRUE(maps[0].contains(key)) << key << " names endless scene " << n;
        EXPECT_TRUE(std::any_of(required.begin(), required.end(), [&](const RequiredKey& r) { return r.key == key; }))
            << key << " is looked up by the endless screen; list it in " << kRequiredKeys.string();
    }
}

} // namespace
} // namespace game
