/*
 * Reads a JSON list of keyed texts, checks it strictly and writes it out as tab-separated lines.
 * load passes the file's content to parse, which refuses repeated member names, then has readEntry
 * check each entry on its own and finally compares keys across entries. tableText takes the
 * entries and proves its result by reading it back through LanguageTable. A broken rule throws at
 * once, so the caller gets either the complete result or an error.
 */
#include "game/data/language_source.h"

#include <fstream>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "game/data/language_table.h"

namespace game {

namespace {

using nlohmann::json;

// Counts occurrences that do not overlap, since the search resumes after the whole match. The part
// must not be empty, or the search would never advance.
size_t countOf(std::string_view text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

[[noreturn]] void fail(std::string_view origin, std::string_view message) {
    throw LanguageSourceError(std::string(origin) + ": " + std::string(message));
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

void checkText(std::string_view origin, const std::string& key, Language language, const std::string& text) {
    const std::string where = "key " + inQuotes(key) + ", " + std::string(languageName(language));
    if (text.empty()) fail(origin, where + ": empty text");
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the unsigned cast, the bytes of non-ASCII UTF-8 letters could be negative and
        // would be taken for control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20) fail(origin, where + ": control character (tab or line end) in the text; write a line break as \\n");
        // A line break is stored as two characters, a backslash and an n. A backslash at the very
        // end or before another character is refused, and so is a doubled one.
        if (c == '\\' && (i + 1 >= text.size() || text[i + 1] != 'n')) {
            fail(origin, where + ": a backslash may only start \\n");
        }
    }
}

// The index counts from 0, the message from 1. Until the key has been checked, errors can name the
// entry only by this position.
LanguageEntry readEntry(std::string_view origin, const json& item, size_t index) {
    const std::string at = "entry " + std::to_string(index + 1);
    if (!item.is_object()) fail(origin, at + " is not an object");
    LanguageEntry entry;
    auto key = item.find("key");
    if (key == item.end() || !key->is_string()) fail(origin, at + " has no \"key\" text");
    entry.key = key->get<std::string>();
    // Size 4 is the bare prefix "key_" with no name after it.
    if (!entry.key.starts_with("key_") || entry.key.size() == 4) {
        fail(origin, at + ": key " + inQuotes(entry.key) + " does not start with \"key_\" and a name");
    }
    for (char c : entry.key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) fail(origin, "key " + inQuotes(entry.key) + ": only letters, digits and '_' may form a key");
    }
    const std::string where = "key " + inQuotes(entry.key);

    // Kept apart from the texts so that a missing language and an empty text get different
    // messages.
    std::array<bool, kLanguageCount> found{};
    for (auto it = item.begin(); it != item.end(); ++it) {
        const std::string& name = it.key();
        if (name == "key") continue;
        if (name == "note") {
            if (!it->is_string()) fail(origin, where + ": \"note\" is not a text");
            entry.note = it->get<std::string>();
            continue;
        }
        // Unknown names are refused rather than skipped, so a misspelt language is reported under
        // the name that was typed.
        const auto language = languageFromName(name);
        if (!language) fail(origin, where + ": unknown member \"" + name + "\" (expected key, note or a language name)");
        if (!it->is_string()) fail(origin, where + ", " + name + ": the text is not a JSON string");
        const auto k = static_cast<size_t>(*language);
        entry.texts[k] = it->get<std::string>();
        found[k] = true;
    }
    for (Language language : kAllLanguages) {
        const auto k = static_cast<size_t>(language);
        if (!found[k]) fail(origin, where + ": no text for " + std::string(languageName(language)));
        checkText(origin, entry.key, language, entry.texts[k]);
    }

    // English is the reference every translation is compared with.
    const std::string& reference = entry.texts[static_cast<size_t>(Language::english)];
    // The second mark is the stored two-character break, not a real line feed. If the English text
    // has one "~" and a translation has none, the entry fails with 0 where english has 1.
    for (std::string_view mark : {std::string_view("~"), std::string_view("\\n")}) {
        const size_t expected = countOf(reference, mark);
        for (Language language : kAllLanguages) {
            const size_t actual = countOf(entry.texts[static_cast<size_t>(language)], mark);
            if (actual != expected) {
                fail(origin, where + ", " + std::string(languageName(language)) + ": " + std::to_string(actual) + " \"" +
                                 std::string(mark) + "\" where english has " + std::to_string(expected));
            }
        }
    }
    return entry;
}

} // namespace

std::vector<LanguageEntry> LanguageSource::parse(std::string_view text, std::string_view origin) {
    // The JSON reader keeps the last of two equal member names; a repeated language in one
    // entry would silently lose a translation, so repeats are refused while parsing.
    std::vector<std::unordered_set<std::string>> open;
    std::string repeated;
    // Keeps one set of names per object still open, so the same name may recur in sibling or
    // nested objects but not within one. Only the first repeat is remembered, and it is reported
    // after parsing.
    auto watch = [&](int /*depth*/, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) open.emplace_back();
        else if (event == json::parse_event_t::object_end) open.pop_back();
        else if (event == json::parse_event_t::key && repeated.empty() && !open.empty()) {
            const auto name = parsed.get<std::string>();
            if (!open.back().insert(name).second) repeated = name;
        }
        // Returning true keeps the parsed value; false would drop it from the document.
        return true;
    };

    json doc;
    try {
        doc = json::parse(text.begin(), text.end(), watch);
    } catch (const json::parse_error& e) {
        // Turns the library's error into this module's own type and puts the origin in front.
        fail(origin, e.what());
    }
    if (!repeated.empty()) fail(origin, "member \"" + repeated + "\" appears twice in one object");
    if (!doc.is_object()) fail(origin, "expected an object with an \"entries\" list");
    auto list = doc.find("entries");
    if (list == doc.end() || !list->is_array()) fail(origin, "expected an \"entries\" list");

    std::vector<LanguageEntry> entries;
    entries.reserve(list->size());
    std::unordered_set<std::string> keys;
    for (size_t i = 0; i < list->size(); ++i) {
        LanguageEntry entry = readEntry(origin, (*list)[i], i);
        // The parse callback sees repeats only inside one object; two entries with the same key
        // are caught here.
        if (!keys.insert(entry.key).second) fail(origin, "key " + inQuotes(entry.key) + " appears twice");
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<LanguageEntry> LanguageSource::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LanguageSourceError("cannot read " + file.string());
    std::ostringstream content;
    // An empty file gives an empty string, which parse then refuses as invalid JSON.
    content << in.rdbuf();
    return parse(content.str(), file.string());
}

// Header and texts both run in Language value order, so column k + 1 holds texts[k] and column 0
// the key.
std::string LanguageSource::tableText(const std::vector<LanguageEntry>& entries) {
    std::string out = "key";
    for (Language language : kAllLanguages) {
        out += '\t';
        out += languageName(language);
    }
    out += '\n';
    for (const LanguageEntry& entry : entries) {
        out += entry.key;
        for (const std::string& text : entry.texts) {
            out += '\t';
            out += text;
        }
        out += '\n';
    }

    // The reader trims the table as a whole, so for instance a space at the very end of
    // the last line would be lost; refuse any entry that would not come back as written.
    const auto maps = LanguageTable::parse(out, "the generated table");
    for (const LanguageEntry& entry : entries) {
        for (Language language : kAllLanguages) {
            const auto& map = maps[static_cast<size_t>(language)];
            const auto it = map.find(entry.key);
            // Fails both when the key did not come back and when its text came back changed.
            // Entries that did not come from parse are tested here as well.
            if (it == map.end() || it->second != entry.texts[static_cast<size_t>(language)]) {
                throw LanguageSourceError("key " + inQuotes(entry.key) + ", " + std::string(languageName(language)) +
                                          ": the text would not read back unchanged from the table");
            }
        }
    }
    return out;
}

} // namespace game
