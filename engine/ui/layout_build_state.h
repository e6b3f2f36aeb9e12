// A layout build in progress, shared by the builder and the widgets' values: what was
// made so far, the work left for the end of the file, the files being included.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/built_layout.h"
#include "engine/ui/layout_values.h"

namespace eng {

class LayoutBuilder;
class Object;

struct LayoutBuildState {
    const LayoutBuilder& builder;
    BuiltLayout built;
    std::vector<std::pair<LayoutValues, std::function<void(LayoutValues&)>>> later;
    std::vector<Object*> hidden;        // deactivated last, so every component is created
    std::vector<std::string> including; // the include chain, to refuse cycles
};

} // namespace eng
