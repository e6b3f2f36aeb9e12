// Where the game keeps its files on this machine, and the one safe way to write them:
// a crash mid-write leaves the old file or the new one, never a torn mix.
//
//   fs::path folder = defaultDataFolder("mygame");   // ~/.local/share/mygame
//   ensureFolder(folder);
//   writeFileAtomically(folder / "cloud.json", text);
#pragma once

#include <filesystem>
#include <string_view>

namespace eng {

// $XDG_DATA_HOME/<gameName> when that is set to an absolute path, else
// ~/.local/share/<gameName>. Does not create it. gameName is one plain folder name.
std::filesystem::path defaultDataFolder(std::string_view gameName);

// Creates the folder and its parents when missing; StoreError when that fails or the
// path is something other than a folder.
void ensureFolder(const std::filesystem::path& folder);

// Writes a temporary file beside `file`, syncs it, renames it over `file` and syncs the
// folder. The folder must exist. StoreError naming the file on any failure, in which
// case the old file is left as it was.
void writeFileAtomically(const std::filesystem::path& file, std::string_view contents);

// Makes renames and creations in the folder survive a power cut.
void syncFolder(const std::filesystem::path& folder);

} // namespace eng
