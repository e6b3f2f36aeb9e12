// The player's files at start-up: a data folder, crash-report folder, log or save that cannot
// be used ends in one message naming the file, never in an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/device/crash_reports.h"
#include "engine/device/log.h"
#include "engine/store/player_files.h"
#include "tests/common/temp_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

TEST(PlayerFilesTest, ADataFolderThatCannotBeUsedIsNamed) {
    TempFolder temp;
    writeBytes(temp / "plain-file", "x");
    const fs::path cases[] = {temp / "plain-file", temp / "plain-file/deeper"};
    for (const fs::path& folder : cases) {
        SCOPED_TRACE(folder.string());
        const DataFolder data = openDataFolder(folder.string(), "mygame");
        EXPECT_NE(data.error.find(folder.string()), std::string::npos) << data.error;
    }
    const DataFolder made = openDataFolder((temp / "new/data").string(), "mygame");
    EXPECT_EQ(made.error, "");
    EXPECT_TRUE(fs::is_directory(made.path));
}

TEST(PlayerFilesTest, ACrashReportFolderThatCannotBeMadeIsNamed) {
    TempFolder temp;
    writeBytes(temp / "crashes", "x");
    const CrashReports crashes(temp / "crashes");
    const std::string error = installCrashReports(crashes);
    EXPECT_NE(error.find((temp / "crashes").string()), std::string::npos) << error;
}

TEST(PlayerFilesTest, ALogFileThatCannotBeOpenedIsNamed) {
    TempFolder temp;
    writeBytes(temp / "plain-file", "x"); // a file where the log's folder goes
    Log log;
    const std::string error = openLogFile(log, temp / "plain-file/game.log");
    EXPECT_NE(error.find((temp / "plain-file/game.log").string()), std::string::npos) << error;
}

// A save that opens, but whose header SQLite will not write.
void makeUnwritableSave(const fs::path& file) {
    {
        SqliteStore store(file);
        store.setString("name", "Ada");
    }
    std::string bytes = readBytes(file);
    bytes[18] = '\x03'; // the format's write version: none this SQLite can write
    writeBytes(file, bytes);
}

TEST(PlayerFilesTest, ASaveThatCannotBeUsedIsKeptOrMovedAsideAsThePlayerAsks) {
    struct Case {
        const char* name;
        std::string fileName;
        std::function<void(const fs::path&)> make;
        bool resetSave;
        bool opens;           // a store to play on comes back
        const char* complaint; // part of the message
        bool kept;            // the file is still there as it was
    };
    auto damaged = [](const fs::path& f) { writeBytes(f, "not a save at all"); };
    const Case cases[] = {
        {"damaged, kept", "save.db", damaged, false, false, "--reset-save to move this file aside", true},
        {"unwritable, kept", "save.db", makeUnwritableSave, false, false, "--reset-save to move this file aside",
         true},
        {"unwritable, moved aside", "save.db", makeUnwritableSave, true, true, "was moved to", false},
        // Its moved-aside name would be longer than a file name may be.
        {"cannot be moved", std::string(240, 's'), damaged, true, false, "cannot be moved aside", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path file = temp / c.fileName;
        c.make(file);
        const std::string before = readBytes(file);
        Log log;
        const SaveOpening opening = openSave(file, c.resetSave, log);
        EXPECT_EQ(opening.store != nullptr, c.opens);
        EXPECT_NE(opening.message.find(c.complaint), std::string::npos) << opening.message;
        if (!c.opens) {
            EXPECT_NE(opening.message.find(file.string()), std::string::npos) << opening.message;
        }
        if (c.kept) {
            EXPECT_EQ(readBytes(file), before);
        }
        if (c.opens) {
            opening.store->setString("name", "Bo"); // the fresh save takes saves
            int aside = 0;
            for (const auto& entry : fs::directory_iterator(temp.path())) {
                if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
                    readBytes(entry.path()) == before) {
                    ++aside;
                }
            }
            EXPECT_EQ(aside, 1) << "the old save is kept beside the new one";
        }
    }
}

} // namespace
} // namespace eng
