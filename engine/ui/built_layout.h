// What building a layout file made: its root object and every widget by name and path,
// in tree order, for binding screen fields by name (see layout_binder.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

class Object;

struct LayoutWidget {
    std::string name;
    std::string path; // names from the file's root: "HUD/Score Bar/t_scores"
    std::string file; // the file that wrote it (an included file for shared widgets)
    Ref<Object> object;
};

struct BuiltLayout {
    std::string file; // the file built: "ui/level_hud.json"
    Ref<Object> root;
    std::vector<LayoutWidget> widgets; // tree order, parents first

    // Widgets called `name` in tree order. "a/b" asks for the b's below a widget called a
    // (at any depth), to tell apart widgets that shared files name alike. With `scope`,
    // only that object and what lies below it.
    std::vector<const LayoutWidget*> find(std::string_view name, const Object* scope = nullptr) const;
};

} // namespace eng
