// The player's files as the game starts: the data folder, its crash-report folder, the log and
// the save. Each failure is one line for the terminal naming the file and what is wrong, and
// the game stops on it; nothing here throws.
//
//   DataFolder data = openDataFolder(options.dataDir, "mygame");
//   if (!data.error.empty()) { std::fprintf(stderr, "%s\n", data.error.c_str()); return 2; }
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/device/crash_reports.h"
#include "engine/device/log.h"
#include "engine/store/sqlite_store.h"

namespace eng {

struct DataFolder {
    std::filesystem::path path;
    std::string error; // empty when the folder is there
};

// `requested` (a command-line folder), or the default folder of `gameName` when empty;
// created when missing.
DataFolder openDataFolder(const std::string& requested, std::string_view gameName);

// Installs the crash handlers, creating their folder; empty, or why they could not be.
std::string installCrashReports(const CrashReports& crashes);

// Starts writing `log` to `file` (the last run's is kept as "<file>.prev"); empty, or why
// it could not.
std::string openLogFile(Log& log, const std::filesystem::path& file);

struct SaveOpening {
    std::unique_ptr<SqliteStore> store; // null: the game stops with `message`
    std::string message;                // why it stops, or where a damaged save was moved
};

// A save that cannot be opened or written stops the game, kept as it is, unless the
// player asked for a fresh start: then it is moved aside and a new player begins.
SaveOpening openSave(const std::filesystem::path& file, bool resetSave, Log& log);

} // namespace eng
