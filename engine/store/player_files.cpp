/*
 * Runs the start-up steps that touch the player's files and turns the failures it catches into
 * text for the caller. For a save, the store pointer tells whether the game can go on, and the
 * message may be set either way.
 */
#include "engine/store/player_files.h"

#include <exception>

#include "engine/store/data_folder.h"
#include "engine/store/store_error.h"

namespace eng {

DataFolder openDataFolder(const std::string& requested, std::string_view gameName) {
    DataFolder folder;
    try {
        folder.path = requested.empty() ? defaultDataFolder(gameName) : std::filesystem::path(requested);
        // If this throws, `path` is already set and stays so beside the error.
        ensureFolder(folder.path);
    } catch (const StoreError& e) {
        folder.error = std::string("The player's data folder cannot be used: ") + e.what();
    }
    return folder;
}

std::string installCrashReports(const CrashReports& crashes) {
    try {
        crashes.install();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

std::string openLogFile(Log& log, const std::filesystem::path& file) {
    try {
        log.openFile(file);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

SaveOpening openSave(const std::filesystem::path& file, bool resetSave, Log& log) {
    SaveOpening opening;
    try {
        // A save that opens is used as it is, even with resetSave set; the message then stays
        // empty.
        opening.store = std::make_unique<SqliteStore>(file);
        return opening;
    } catch (const StoreError& e) {
        opening.message = e.what();
    }
    if (!resetSave) {
        opening.message += "\nYour progress is kept as it is. Start with --reset-save to move this file aside "
                           "and begin a new player.";
        return opening;
    }
    std::filesystem::path aside;
    try {
        aside = SqliteStore::moveAside(file);
    } catch (const StoreError& e) {
        // Replaces the opening error with the reason the move failed; the store stays null.
        opening.message = e.what();
        return opening;
    }
    log.warning("the damaged save was moved to " + aside.string() + "; starting a new player");
    opening.message = "The damaged save was moved to " + aside.string() + "; starting a new player.";
    try {
        // The old file is out of the way, so this creates a new one at the same path.
        opening.store = std::make_unique<SqliteStore>(file);
    } catch (const StoreError& e) {
        // Appended, so the player still learns where the old save went.
        opening.message += "\n" + std::string(e.what());
    }
    return opening;
}

} // namespace eng
