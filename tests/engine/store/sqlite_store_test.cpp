// The file store: what survives closing and killing the process, how damaged or foreign
// files are refused untouched, moving a damaged save aside, one process per file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <map>
#include <string>

#include "engine/store/sqlite_store.h"
#include "tests/common/temp_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Every file in the folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = readBytes(entry.path());
    }
    return files;
}

// Names what differs rather than printing whole files.
void expectSameFiles(const std::map<std::string, std::string>& now, const std::map<std::string, std::string>& was) {
    for (const auto& [name, bytes] : was) {
        auto it = now.find(name);
        EXPECT_TRUE(it != now.end() && it->second == bytes) << name << " was changed or removed";
    }
    for (const auto& [name, bytes] : now) EXPECT_TRUE(was.count(name)) << name << " was created";
}

fs::path withSuffix(fs::path file, const char* suffix) { return file += suffix; }

// Runs SQL on a file with SQLite directly, as another program (or a later version) would.
void rawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A closed store holding `keys` string keys, in the main file only (closing checkpoints).
void makeSave(const fs::path& file, int keys) {
    SqliteStore store(file);
    auto save = store.begin();
    for (int i = 0; i < keys; ++i) save.setString("key" + std::to_string(i), std::string(200, 'v'));
    save.commit();
}

TEST(SqliteStoreTest, SavesSurviveReopening) {
    TempFolder folder;
    const fs::path file = folder / "nested/deeper/save.db"; // missing folders are made
    {
        SqliteStore store(file);
        auto first = store.begin();
        first.setInt("coins", 250);
        first.setFloat("volume", 0.25f);
        first.setString("name", "Ada");
        first.setInt("gone", 1);
        first.commit();
        store.checkpoint();
        store.deleteKey("gone");
        store.setString("coins", "now a string");
        { auto dropped = store.begin(); dropped.setInt("volume", 9); }
    }
    SqliteStore store(file);
    EXPECT_EQ(store.getString("coins"), "now a string");
    EXPECT_EQ(store.getInt("coins", -1), -1);
    EXPECT_EQ(store.getFloat("volume"), 0.25f);
    EXPECT_EQ(store.getString("name"), "Ada");
    EXPECT_FALSE(store.hasKey("gone"));
}

// Rows another program wrote, which no typed read accepts: present, yet of no readable
// kind, and still shown whole as text so the game can keep them aside.
TEST(SqliteStoreTest, RowsOfNoReadableKindAreShownAsTheyAre) {
    struct Row {
        const char* key;
        const char* sql;
        const char* kind;
        const char* text;
    };
    const Row rows[] = {
        {"huge", "INSERT INTO kv VALUES ('huge', 1, 99999999999)", "whole number", "99999999999"},
        {"blob", "INSERT INTO kv VALUES ('blob', 1, x'00ff')", "binary data", "00ff"},
        {"null", "INSERT INTO kv VALUES ('null', 1, NULL)", "NULL", "NULL"},
        {"textInInt", "INSERT INTO kv VALUES ('textInInt', 1, '12')", "text", "12"},
        {"hugeFloat", "INSERT INTO kv VALUES ('hugeFloat', 2, 1e300)", "number", "1e+300"},
    };
    TempFolder folder;
    const fs::path file = folder / "save.db";
    { SqliteStore created(file); }
    for (const Row& row : rows) rawSql(file, row.sql);
    SqliteStore store(file);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(store.hasKey(row.key));
        EXPECT_FALSE(store.findInt(row.key));
        EXPECT_FALSE(store.findFloat(row.key));
        const auto stored = store.readStoredText(row.key);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->kind, row.kind);
        EXPECT_EQ(stored->text, row.text);
    }
    EXPECT_FALSE(store.readStoredText("absent"));
}

TEST(SqliteStoreTest, OneStorePerFile) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    SqliteStore first(file);
    first.setInt("coins", 1);
    try {
        SqliteStore second(file);
        FAIL() << "a second store opened the same file";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }
    EXPECT_EQ(first.getInt("coins"), 1);
}

TEST(SqliteStoreTest, CommitsStayInTheJournalUntilCheckpoint) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    SqliteStore store(file);
    const auto before = fs::file_size(file);
    auto save = store.begin();
    for (int i = 0; i < 2000; ++i) save.setString("k" + std::to_string(i), std::string(2000, 'x')); // ~4 MB
    save.commit();
    // Far past SQLite's automatic threshold (1000 pages), yet the main file is untouched.
    EXPECT_EQ(fs::file_size(file), before);
    EXPECT_GT(fs::file_size(withSuffix(file, "-wal")), 4'000'000u);

    EXPECT_THROW({ auto open = store.begin(); store.checkpoint(); }, std::logic_error);
    store.checkpoint();
    EXPECT_GT(fs::file_size(file), 4'000'000u);
    store.setInt("next", 1); // starts the journal over and trims it
    EXPECT_LE(fs::file_size(withSuffix(file, "-wal")), static_cast<std::uintmax_t>(SqliteStore::kJournalLimitBytes));
    EXPECT_EQ(store.getString("k1999"), std::string(2000, 'x'));
}

// --- files that are not a healthy save ---

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* complaint; // what the error must say is wrong
};

void overwrite(const fs::path& file, std::uintmax_t offset, const std::string& bytes) {
    std::string data = readBytes(file);
    data.replace(offset, bytes.size(), bytes);
    writeBytes(file, data);
}

const BadFile kBadFiles[] = {
    {"garbage bytes",
     [](const fs::path& f) {
         std::mt19937 random(7);
         std::string bytes(5000, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         writeBytes(f, bytes);
     },
     "not a save store"},
    {"text file", [](const fs::path& f) { writeBytes(f, "coins=100\nname=Ada\n"); }, "not a save store"},
    {"truncated save",
     [](const fs::path& f) {
         makeSave(f, 500);
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     "damaged"},
    {"save with a wrecked page",
     [](const fs::path& f) {
         makeSave(f, 500);
         overwrite(f, 3 * 4096, std::string(4096, '\xff'));
     },
     "damaged"},
    {"wrecked save with commits still in its journal",
     [](const fs::path& f) {
         // Copies taken while the store is open: the latest saves are only in the journal.
         const fs::path live = withSuffix(f, ".live");
         makeSave(live, 500);
         SqliteStore store(live);
         store.setString("latest", "only in the journal");
         fs::copy_file(live, f);
         fs::copy_file(withSuffix(live, "-wal"), withSuffix(f, "-wal"));
         overwrite(f, 3 * 4096, std::string(4096, '\xff'));
     },
     "damaged"},
    {"another program's database",
     [](const fs::path& f) { rawSql(f, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('hi');"); },
     "not a save store of this game"},
    {"save whose header forbids writing",
     [](const fs::path& f) {
         makeSave(f, 3);
         overwrite(f, 18, "\x03"); // the format's write version: none this SQLite can write
     },
     "cannot be written"},
    {"save from a newer version",
     [](const fs::path& f) {
         makeSave(f, 3);
         rawSql(f, "PRAGMA user_version = 2;");
     },
     "newer version"},
};

TEST(SqliteStoreTest, BadFilesAreRefusedAndLeftUntouched) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        TempFolder folder;
        const fs::path file = folder / "save.db";
        bad.make(file);
        const auto before = snapshot(folder.path());
        try {
            SqliteStore store(file);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(bad.complaint), std::string::npos) << message;
        }
        expectSameFiles(snapshot(folder.path()), before);
    }
}

TEST(SqliteStoreTest, PathThatCannotHoldAFileIsReported) {
    TempFolder folder;
    const fs::path cases[] = {folder.path(), folder / "plain-file/save.db"};
    writeBytes(folder / "plain-file", "x");
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.string());
        try {
            SqliteStore store(file);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

TEST(SqliteStoreTest, MoveAsideKeepsTheDamagedSaveAndFreesItsName) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    writeBytes(file, "damaged main file");
    writeBytes(withSuffix(file, "-wal"), "its journal");
    ASSERT_THROW(SqliteStore{file}, StoreError);

    const fs::path aside = SqliteStore::moveAside(file);
    EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(save\.db\.damaged-\d{8}-\d{6})")))
        << aside;
    EXPECT_EQ(aside.parent_path(), file.parent_path());
    EXPECT_EQ(readBytes(aside), "damaged main file");
    EXPECT_EQ(readBytes(withSuffix(aside, "-wal")), "its journal");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(withSuffix(file, "-wal")));

    // A second reset within the same second keeps the first one's files.
    writeBytes(file, "damaged again");
    const fs::path second = SqliteStore::moveAside(file);
    EXPECT_NE(second, aside);
    EXPECT_EQ(readBytes(aside), "damaged main file");
    EXPECT_EQ(readBytes(second), "damaged again");

    SqliteStore fresh(file);
    EXPECT_FALSE(fresh.hasKey("anything"));
    EXPECT_THROW(SqliteStore::moveAside(folder / "absent.db"), StoreError);
}

// --- killed processes ---

// Runs `body` in a child process. The child calls its argument to tell the parent to
// kill it, carries on, and once done waits to be killed.
class ChildToKill {
public:
    explicit ChildToKill(const std::function<void(const std::function<void()>& killMeNow)>& body) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            try {
                body([fd = fds[1]] {
                    const char byte = 1;
                    if (::write(fd, &byte, 1) != 1) ::_exit(4);
                });
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child: %s\n", e.what());
                ::_exit(3);
            }
            for (;;) ::pause();
        }
        ::close(fds[1]);
        readFd_ = fds[0];
    }

    // Waits for the signal and kill -9s the child. False when the child died before asking.
    bool killWhenAsked() {
        char byte = 0;
        const bool asked = ::read(readFd_, &byte, 1) == 1;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(readFd_);
        return asked && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
};

constexpr int kLongSaveKeys = 20000;

std::string longSaveKey(int i) { return "level" + std::to_string(i); }
// Large enough that the save outgrows SQLite's page cache and spills into the journal
// before its commit.
std::string longSaveValue(int i) { return std::to_string(i) + std::string(120, '*'); }

void writeLongSave(SqliteStore& store, const std::function<void()>& midway) {
    auto save = store.begin();
    for (int i = 0; i < kLongSaveKeys; ++i) {
        save.setString(longSaveKey(i), longSaveValue(i));
        if (i == kLongSaveKeys / 2 && midway) midway();
    }
    save.commit();
}

int keysOfLongSave(const SqliteStore& store) {
    int present = 0;
    for (int i = 0; i < kLongSaveKeys; ++i) {
        if (!store.hasKey(longSaveKey(i))) continue;
        ++present;
        EXPECT_EQ(store.getString(longSaveKey(i)), longSaveValue(i));
    }
    return present;
}

TEST(SqliteStoreKillTest, SaveKilledMidwayIsAllOrNothing) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    ChildToKill child([&](const std::function<void()>& killMeNow) {
        SqliteStore store(file);
        store.setInt("earlierSave", 7);
        writeLongSave(store, killMeNow);
    });
    ASSERT_TRUE(child.killWhenAsked());

    SqliteStore store(file);
    EXPECT_EQ(store.getInt("earlierSave"), 7);
    const int present = keysOfLongSave(store);
    EXPECT_TRUE(present == 0 || present == kLongSaveKeys) << present << " of " << kLongSaveKeys;
}

TEST(SqliteStoreKillTest, SaveKilledAfterCommitIsKept) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    ChildToKill child([&](const std::function<void()>& killMeNow) {
        SqliteStore store(file);
        writeLongSave(store, nullptr);
        killMeNow();
    });
    ASSERT_TRUE(child.killWhenAsked());
    // Never checkpointed: the save is only in the journal, which reopening must replay.
    EXPECT_GT(fs::file_size(withSuffix(file, "-wal")), 0u);

    SqliteStore store(file);
    EXPECT_EQ(keysOfLongSave(store), kLongSaveKeys);
}

} // namespace
} // namespace eng
