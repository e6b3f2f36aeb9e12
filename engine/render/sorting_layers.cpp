/*
 * Holds one table of layer names for the whole program and turns a name into its distance from
 * "Default". define swaps the entire table, so values obtained from id before it may then stand
 * for other layers.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

namespace {

std::vector<std::string>& table() {
    static std::vector<std::string> names{"Default"};
    return names;
}

int defaultIndex() {
    const auto& names = table();
    return int(std::find(names.begin(), names.end(), "Default") - names.begin());
}

} // namespace

void SortingLayers::define(std::vector<std::string> namesBottomToTop) {
    if (std::find(namesBottomToTop.begin(), namesBottomToTop.end(), "Default") == namesBottomToTop.end()) {
        namesBottomToTop.insert(namesBottomToTop.begin(), "Default");
    }
    table() = std::move(namesBottomToTop);
}

int SortingLayers::id(std::string_view name) {
    const auto& names = table();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) throw std::invalid_argument("no sorting layer called \"" + std::string(name) + "\"");
    // In Background, Default, Track, "Default" sits at 1, so Background gives 0 - 1 = -1 and Track
    // 2 - 1 = 1.
    return int(it - names.begin()) - defaultIndex();
}

bool SortingLayers::has(std::string_view name) {
    const auto& names = table();
    return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string>& SortingLayers::names() { return table(); }

} // namespace eng
