// Reading the shipped language table ("Datas/LanguageData"): a header line, then one line
// per key with the key and its text in the eight languages, all tab-separated. Texts are
// kept exactly as written, "~" placeholders and two-character "\n" sequences included.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// A table line that does not have the key and eight texts, an empty or repeated key.
// The message names the table and the line.
class LanguageTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LanguageTable {
public:
    // Lets a map of std::string be searched with a std::string_view without a copy.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using TextMap = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    // One map per language, in column order (index = Language value). `origin` names the
    // table in errors, e.g. its path.
    static std::vector<TextMap> parse(std::string_view text, std::string_view origin);
};

} // namespace game
