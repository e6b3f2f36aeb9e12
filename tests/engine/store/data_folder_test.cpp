// Where the data folder is, and writing files so that a crash never leaves a torn one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/store/data_folder.h"
#include "engine/store/store_error.h"
#include "tests/common/temp_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string, since setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means the variable is unset during the test, which differs from setting it
        // to an empty string.
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A copy would restore the variable a second time, perhaps after another test value was set.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        // The optional keeps "was unset" apart from "was empty", so each comes back as it was.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderTest, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdgDataHome; // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/marbles"},
        {nullptr, "/home/ada/.local/share/marbles"},
        {"", "/home/ada/.local/share/marbles"},
        {"relative/data", "/home/ada/.local/share/marbles"}, // relative values are ignored
    };
    // Stays in force for all cases, while XDG_DATA_HOME is set and put back on each turn of the
    // loop.
    ScopedEnv home("HOME", "/home/ada");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(defaultDataFolder("marbles"), fs::path(c.expected));
    }
}

TEST(DataFolderTest, GameNameMustBeAPlainFolderName) {
    // None of these names a single new folder: the empty name and "." stay at the parent, ".."
    // climbs out of it, and the others contain a separator.
    for (const char* name : {"", ".", "..", "a/b", "/abs"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(defaultDataFolder(name), std::invalid_argument);
    }
}

TEST(DataFolderTest, EnsureFolderMakesParentsAndRefusesAFile) {
    TempFolder folder;
    const fs::path nested = folder / "a/b/c";
    ensureFolder(nested);
    ensureFolder(nested); // already there: fine
    EXPECT_TRUE(fs::is_directory(nested));

    writeBytes(folder / "file", "x");
    // A file blocks both paths: one is the file itself, the other needs it as a parent folder.
    for (const fs::path& bad : {folder / "file", folder / "file/sub"}) {
        SCOPED_TRACE(bad.string());
        try {
            ensureFolder(bad);
            ADD_FAILURE() << "no error";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
        }
    }
}

TEST(WriteFileAtomicallyTest, WritesAndReplacesLeavingNoTemporaryFiles) {
    TempFolder folder;
    const fs::path file = folder / "cloud.json";
    // Each turn replaces the contents of the turn before, so the empty string also shows that old
    // bytes do not remain. The last string passes its length, 5 + 1 + 4 + 1 + 4 = 15, because
    // otherwise it would end at the first nul.
    for (const std::string& contents : {std::string("{\"coins\":1}"), std::string(), std::string(3'000'000, 'z'),
                                        std::string("bytes\0with\0nuls", 15)}) {
        SCOPED_TRACE(contents.size());
        writeFileAtomically(file, contents);
        EXPECT_EQ(readBytes(file), contents);
        // The target is the one entry allowed; a leftover temporary file would make it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    }
}

TEST(WriteFileAtomicallyTest, FailureNamesTheFileAndKeepsWhatWasThere) {
    TempFolder folder;
    fs::create_directory(folder / "a-folder");
    writeBytes(folder / "a-folder/inside", "kept");
    // The first target has no parent folder to write in; the second is a folder with something in
    // it, which a file cannot replace.
    const fs::path cases[] = {folder / "missing-folder/file.json", folder / "a-folder"};
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.string());
        try {
            writeFileAtomically(file, "new");
            ADD_FAILURE() << "no error";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(readBytes(folder / "a-folder/inside"), "kept");
    // Lists what remains after both failures: no temporary file, and no missing-folder created on
    // the way.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"a-folder"});
}

} // namespace
} // namespace eng
