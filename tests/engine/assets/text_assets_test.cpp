/*
 * Loads text files by asset name through an asset root and checks the returned bytes and the
 * errors. Each test writes its files into a temporary folder that serves as the root. The loader
 * adds ".txt", drops a leading byte order mark and leaves the other bytes alone. The last test
 * uses the process-wide root and puts it back afterwards.
 */
#include "engine/assets/text_assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/common/temp_folder.h"

namespace eng {
namespace {

class TextAssetFixture : public testing::Test {
protected:
    void put(const std::string& relative, const std::string& content) {
        const std::filesystem::path path = tmp_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps line ends and mark bytes exactly as given, which the comparisons
        // depend on.
        std::ofstream(path, std::ios::binary) << content;
    }

    test::TempFolder tmp_;
    // Built from tmp_, so it has to stay declared after it.
    AssetRoot root_{tmp_.path()};
};

TEST_F(TextAssetFixture, LoadsByNameWithoutExtension) {
    put("Datas/LevelData.txt", "id\tname\r\n1\tfirst\r\n");
    EXPECT_EQ(loadTextAsset(root_, "Datas/LevelData"), "id\tname\r\n1\tfirst\r\n");
}

TEST_F(TextAssetFixture, ByteOrderMarkIsDropped) {
    put("bom.txt", "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87");
    put("only-bom.txt", "\xEF\xBB\xBF");
    put("empty.txt", "");
    // The same three bytes later in the text are content and stay.
    put("inner.txt", "a\xEF\xBB\xBF");
    EXPECT_EQ(loadTextAsset(root_, "bom"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(loadTextAsset(root_, "only-bom"), "");
    EXPECT_EQ(loadTextAsset(root_, "empty"), "");
    EXPECT_EQ(loadTextAsset(root_, "inner"), "a\xEF\xBB\xBF");
}

TEST_F(TextAssetFixture, MissingAssetNamesTheFullPath) {
    put("Datas/Other.txt", "x");
    std::filesystem::create_directories(tmp_.path() / "Datas/Folder.txt"); // a folder is not a file
    // The extension is added even to a name that has one: "Datas/Other.txt" looks for
    // Other.txt.txt, which is missing although Other.txt exists.
    for (const char* name : {"Datas/LevelData", "Datas/Folder", "Datas/Other.txt"}) {
        try {
            loadTextAsset(root_, name);
            ADD_FAILURE() << name << " loaded";
        } catch (const AssetError& e) {
            const std::string expected = (tmp_.path() / name).string() + ".txt";
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(TextAssetFixture, EscapesAreRejectedEvenWhenTheTargetExists) {
    std::filesystem::create_directories(tmp_.path() / "inside");
    // The target is real, so the errors come from refusing the name and not from a missing file.
    // From the root "inside", the first two names both lead to it.
    put("outside.txt", "secret");
    const AssetRoot inner(tmp_.path() / "inside");
    const std::string absolute = (tmp_.path() / "outside").string();
    for (const std::string& name : {std::string("../outside"), std::string("inside/../../outside"), absolute}) {
        EXPECT_THROW(loadTextAsset(inner, name), AssetError) << name;
    }
}

TEST_F(TextAssetFixture, LoadsWithoutARootUseTheGlobalOne) {
    put("Datas/LanguageData.txt", "key\ten\n");
    const AssetRoot saved = AssetRoot::global();
    AssetRoot::global().setOverride(tmp_.path());
    EXPECT_EQ(loadTextAsset("Datas/LanguageData"), "key\ten\n");
    // The temporary folder is deleted after the test, so the global root must not keep pointing at
    // it.
    AssetRoot::global() = saved;
}

} // namespace
} // namespace eng
