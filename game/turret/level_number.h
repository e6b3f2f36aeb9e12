// The number that follows the first space of a level scene's name ("Level 7",
// "EndlessLevel 3"); -1 when the name carries none.
#pragma once

#include <charconv>
#include <string_view>

namespace game {

inline int levelNumberOf(std::string_view sceneName) {
    const size_t space = sceneName.find(' ');
    if (space == std::string_view::npos) return -1;
    const std::string_view digits = sceneName.substr(space + 1);
    int n = 0;
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (failed != std::errc() || end != digits.data() + digits.size() || n < 0) return -1;
    return n;
}

} // namespace game
