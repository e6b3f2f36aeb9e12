// The readable source of the language table, tools/language/strings.json: one entry per
// key with a note for translators and its eight texts side by side. make_language turns it
// into the shipped table; the tests check that the shipped table is exactly that output.
//
//   auto entries = LanguageSource::load("tools/language/strings.json");
//   std::string table = LanguageSource::tableText(entries);
#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/language.h"

namespace game {

// A source file that cannot be read, is not valid JSON, or breaks a rule of the table.
// The message names the file and the key (or the line and column of a JSON error).
class LanguageSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LanguageEntry {
    std::string key;
    std::string note;
    std::array<std::string, kLanguageCount> texts; // by Language value
};

class LanguageSource {
public:
    // The rules: keys start with "key_" and are unique; every entry has a non-empty text
    // in each language and no other members; texts hold no tab or line end (they would
    // break the table) and no backslash except in "\n"; all eight texts of a key carry as
    // many "~" and as many "\n" as each other, so no language drops a number or a break.
    static std::vector<LanguageEntry> parse(std::string_view json, std::string_view origin);
    static std::vector<LanguageEntry> load(const std::filesystem::path& file);

    // The shipped table: a header line, then one line per entry in source order, each
    // line ended by a line feed. The same entries give the same bytes. Throws when the
    // table would not read back as these texts.
    static std::string tableText(const std::vector<LanguageEntry>& entries);
};

} // namespace game
