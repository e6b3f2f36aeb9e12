// Named sorting layers, bottom to top. A renderer's `sortingLayer` is the layer's value:
// "Default" is 0, layers listed before it are negative, after it positive.
//
//   SortingLayers::define({"Background", "Default", "Track", "Balls", "Effects"});
//   renderer->sortingLayer = SortingLayers::id("Balls");   // 3
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
public:
    // Replaces the table; "Default" is added at the bottom when missing.
    static void define(std::vector<std::string> namesBottomToTop);
    // The value of a named layer; an unknown name throws std::invalid_argument naming it.
    static int id(std::string_view name);
    static bool has(std::string_view name);
    static const std::vector<std::string>& names();
};

} // namespace eng
