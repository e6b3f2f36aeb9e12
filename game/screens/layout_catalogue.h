// Every shipped window layout with the component that binds it, so that one test can
// build each file and bind it (a name mistyped in any file fails the suite). A new
// window adds its line in layout_catalogue.cpp; shared parts (kit/, included files)
// need none.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/built_layout.h"
#include "engine/ui/layout_binder.h"

namespace game {

struct LayoutBinding {
    std::string_view layout; // "level_hud"
    // Binds the built file as the game does, with a component made on `engine`.
    void (*bind)(eng::Engine& engine, const eng::BuiltLayout& built);
};

std::span<const LayoutBinding> layoutCatalogue();

// The binding of a screen S that sits on the window's root.
template <class S>
void bindScreen(eng::Engine&, const eng::BuiltLayout& built) {
    built.root->addComponent<S>()->bind(eng::LayoutBinder(built));
}

} // namespace game
