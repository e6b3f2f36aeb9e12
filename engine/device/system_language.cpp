/*
 * Turns POSIX locale names into short language tags and picks the one the environment asks for.
 * Variables are read through a callback, so the choice can run on a made-up environment; the
 * overload without arguments plugs in getenv. Names are cut into views over the caller's text, and
 * only the finished tag is a new string.
 */
#include "engine/device/system_language.h"

#include <cstdlib>
#include <vector>

namespace eng {

namespace {

bool allOf(std::string_view s, bool (*pred)(char)) {
    for (char c : s) {
        if (!pred(c)) return false;
    }
    return true;
}

// Plain ASCII tests, so the result does not depend on the C library's current locale.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Empty fields are kept: "a::b" gives "a", "" and "b". Even an empty text gives one empty field,
// which is why callers may read element 0 unchecked.
std::vector<std::string_view> split(std::string_view s, std::string_view separators) {
    std::vector<std::string_view> out;
    size_t begin = 0;
    while (begin <= s.size()) {
        const size_t end = s.find_first_of(separators, begin);
        out.push_back(s.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return out;
}

std::string_view withoutCodesetAndModifier(std::string_view name) {
    return name.substr(0, name.find_first_of(".@"));
}

bool isCLocale(std::string_view name) {
    const std::string_view base = withoutCodesetAndModifier(name);
    return base.empty() || base == "C" || base == "POSIX";
}

std::string_view env(const EnvironmentLookup& lookup, const char* name) {
    const char* value = lookup(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

std::optional<std::string> languageTagFromLocaleName(std::string_view localeName) {
    const std::vector<std::string_view> fields = split(withoutCodesetAndModifier(localeName), "_-");
    const std::string_view language = fields[0];
    if (language.size() < 2 || language.size() > 3 || !allOf(language, isAlpha)) return std::nullopt;

    std::string script;
    std::string region;
    size_t next = 1;
    // The script is optional, so next advances only past a real one: "zh-Hant-HK" has its region
    // in field 2, "pt_BR" in field 1.
    if (next < fields.size() && fields[next].size() == 4 && allOf(fields[next], isAlpha)) {
        script += upper(fields[next][0]);
        for (char c : fields[next].substr(1)) script += lower(c);
        ++next;
    }
    if (next < fields.size()) {
        const std::string_view r = fields[next];
        if ((r.size() == 2 && allOf(r, isAlpha)) || (r.size() == 3 && allOf(r, isDigit))) {
            for (char c : r) region += upper(c);
        }
    }

    std::string tag;
    for (char c : language) tag += lower(c);
    if (tag == "zh") {
        // An explicit script outranks the region: "zh_Hans_TW" gives zh-CN, while plain "zh_HK"
        // gives zh-TW.
        const bool traditional =
            script == "Hant" || (script.empty() && (region == "TW" || region == "HK" || region == "MO"));
        return traditional ? "zh-TW" : "zh-CN";
    }
    if (!script.empty()) tag += "-" + script;
    if (!region.empty()) tag += "-" + region;
    return tag;
}

std::string systemLanguageTag(const EnvironmentLookup& lookup) {
    // A variable set to an empty text counts the same as one that is not set.
    std::string_view locale = env(lookup, "LC_ALL");
    if (locale.empty()) locale = env(lookup, "LC_MESSAGES");
    if (locale.empty()) locale = env(lookup, "LANG");
    if (isCLocale(locale)) return "en";

    for (std::string_view entry : split(env(lookup, "LANGUAGE"), ":")) {
        if (entry.empty()) continue;
        // An entry that is no language code is passed over, so "C:fr" gives "fr".
        if (auto tag = languageTagFromLocaleName(entry)) return *tag;
    }
    return languageTagFromLocaleName(locale).value_or("en");
}

std::string systemLanguageTag() {
    return systemLanguageTag([](const char* name) { return std::getenv(name); });
}

} // namespace eng
