/*
 * Checks how the asset folder is chosen and how asset names become paths below it. The search
 * tests create candidate folders one after another in a temporary tree and look at which one wins,
 * or at what the error names when none does. The remaining tests cover replacing the folder of an
 * existing root, filling the search from the environment, and the names that file() accepts or
 * rejects.
 */
#include "engine/assets/asset_root.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/temp_folder.h"

namespace eng {
namespace {

// <tmp>/app/bin is the executable's folder; each test creates the asset folders it needs.
class AssetRootFixture : public testing::Test {
protected:
    // The result is normalised because the tests compare paths by their text, not by the folder
    // they lead to.
    std::filesystem::path make(const std::filesystem::path& relative) {
        std::filesystem::create_directories(tmp_.path() / relative);
        return (tmp_.path() / relative).lexically_normal();
    }
    AssetRootSearch search() {
        AssetRootSearch s;
        s.executableFolder = make("app/bin");
        // Only named, not created, so a search starts with no asset folder at all until a test
        // makes one.
        s.sourceAssets = tmp_.path() / "source/assets";
        return s;
    }

    test::TempFolder tmp_;
};

// Goes from the last choice to the first. Folders made earlier stay in place, so each new one has
// to win against all those before it.
TEST_F(AssetRootFixture, SearchOrder) {
    AssetRootSearch s = search();
    EXPECT_THROW(AssetRoot::find(s), AssetError);

    const auto source = make("source/assets");
    EXPECT_EQ(AssetRoot::find(s).folder(), source);

    s.installedName = "my-game";
    // Found from the executable's folder app/bin by way of its parent: ../share/ and the installed
    // name.
    const auto installed = make("app/share/my-game");
    EXPECT_EQ(AssetRoot::find(s).folder(), installed) << "an install's share folder comes before the source tree";

    const auto besideParent = make("app/assets");
    EXPECT_EQ(AssetRoot::find(s).folder(), besideParent);

    const auto beside = make("app/bin/assets");
    EXPECT_EQ(AssetRoot::find(s).folder(), beside);

    s.overrideFolder = make("elsewhere");
    EXPECT_EQ(AssetRoot::find(s).folder(), tmp_.path().lexically_normal() / "elsewhere");
}

TEST_F(AssetRootFixture, MissingOverrideIsAnErrorNotAFallback) {
    AssetRootSearch s = search();
    // A folder that would be found without the override, so the error shows that a wrong override
    // stops the search.
    make("app/bin/assets");
    s.overrideFolder = tmp_.path() / "typo";
    try {
        AssetRoot::find(s);
        FAIL() << "expected an error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find((tmp_.path() / "typo").string()), std::string::npos) << e.what();
    }
}

TEST_F(AssetRootFixture, NothingFoundListsThePlacesTried) {
    AssetRootSearch s = search();
    // Without an installed name there would be no share folder to look for in the message.
    s.installedName = "my-game";
    try {
        AssetRoot::find(s);
        FAIL() << "expected an error";
    } catch (const AssetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find((tmp_.path() / "app/bin/assets").string()), std::string::npos) << what;
        EXPECT_NE(what.find((tmp_.path() / "app/assets").string()), std::string::npos) << what;
        EXPECT_NE(what.find((tmp_.path() / "app/share/my-game").string()), std::string::npos) << what;
        EXPECT_NE(what.find((tmp_.path() / "source/assets").string()), std::string::npos) << what;
    }
}

TEST_F(AssetRootFixture, SetOverrideReplacesTheFolderOnlyWithARealOne) {
    AssetRoot root(make("first"));
    // An empty path means no override and leaves the folder as it was.
    root.setOverride({});
    EXPECT_EQ(root.folder(), tmp_.path() / "first");
    root.setOverride(make("second"));
    EXPECT_EQ(root.folder(), tmp_.path() / "second");
    EXPECT_THROW(root.setOverride(tmp_.path() / "missing"), AssetError);
    // The failed call must not have changed the root.
    EXPECT_EQ(root.folder(), tmp_.path() / "second");
}

TEST(AssetRootEnvironment, CommandLineBeatsEnvironmentVariable) {
    // The variable belongs to the whole process, so it is removed again below, before the case
    // without any override is checked.
    setenv("MJ_ASSETS", "/from/env", 1);
    EXPECT_EQ(AssetRootSearch::fromEnvironment("/from/option").overrideFolder, "/from/option");
    EXPECT_EQ(AssetRootSearch::fromEnvironment().overrideFolder, "/from/env");
    unsetenv("MJ_ASSETS");
    const AssetRootSearch plain = AssetRootSearch::fromEnvironment();
    EXPECT_TRUE(plain.overrideFolder.empty());
    EXPECT_FALSE(plain.executableFolder.empty());
    EXPECT_EQ(plain.sourceAssets, MJ_SOURCE_ASSETS);
    EXPECT_EQ(AssetRootSearch::fromEnvironment({}, "my-game").installedName, "my-game");
}

TEST(AssetRootFile, NamesMapBelowTheFolder) {
    const AssetRoot root("/game/assets");
    EXPECT_EQ(root.file("Datas/LevelData", ".txt"), "/game/assets/Datas/LevelData.txt");
    EXPECT_EQ(root.file("LanguageData", ".txt"), "/game/assets/LanguageData.txt");
    // The extension is appended and never replaces one, so map.v2 keeps its ".v2".
    EXPECT_EQ(root.file("levels/map.v2", ".json"), "/game/assets/levels/map.v2.json");
    // Two dots inside a longer name are ordinary characters; only a path part that is exactly ".."
    // is refused.
    EXPECT_EQ(root.file("a..b/c", ""), "/game/assets/a..b/c");
}

TEST(AssetRootFile, NamesThatLeaveTheFolderAreRejected) {
    const AssetRoot root("/game/assets");
    // Names must be in plain form, not merely end up inside: "Datas/.." and "./Datas/LevelData"
    // stay within the folder and are refused all the same. The last entry gives its length because
    // a plain literal would end at the zero byte and test the valid name "a".
    const std::string_view bad[] = {"",          "../secret",  "Datas/../../secret", "/etc/passwd",
                                    "..",        "Datas/..",   "./Datas/LevelData",  "Datas//LevelData",
                                    "Datas/",    "..\\secret", std::string_view("a\0b", 3)};
    for (std::string_view name : bad) {
        EXPECT_THROW(root.file(name, ".txt"), AssetError) << "'" << name << "'";
    }
}

} // namespace
} // namespace eng
