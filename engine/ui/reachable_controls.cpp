#include "engine/ui/reachable_controls.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/render_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {

// Something on the object answers a press: a control that can be used now, or a
// plain pointer handler.
bool takesTouches(const Object& object) {
    std::vector<Component*> components;
    object.getComponents<Component>(components);
    bool takes = false;
    for (Component* c : components) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* control = dynamic_cast<Control*>(c)) {
            if (!control->isInteractable()) return false;
            takes = true;
        } else if (dynamic_cast<PointerClickHandler*>(c) || dynamic_cast<PointerDownHandler*>(c) ||
                   dynamic_cast<DragHandler*>(c)) {
            takes = true;
        }
    }
    return takes;
}

bool isWithin(const Object* hit, const Object& element) {
    for (const Object* o = hit; o; o = o->parent()) {
        if (o == &element) return true;
    }
    return false;
}

// Later siblings first, so the element drawn on top comes first.
void collect(Object& object, std::vector<Object*>& out) {
    if (!object.activeInHierarchy()) return;
    const auto& children = object.children();
    for (size_t i = children.size(); i-- > 0;) collect(*children[i], out);
    if (takesTouches(object)) out.push_back(&object);
}

} // namespace

std::vector<ReachableControl> reachableControls(Engine& engine) {
    UiSystem& ui = UiSystem::of(engine);
    ui.refresh();
    std::vector<ReachableControl> result;
    std::vector<Object*> candidates;
    const Vec2 screen = RenderRegistry::of(engine).screenSize();
    // A finger can only touch what is on the screen (a gift pack drifting in from the
    // side is not there yet).
    auto onScreen = [screen](Vec2 p) { return p.x >= 0.f && p.y >= 0.f && p.x < screen.x && p.y < screen.y; };
    const auto& passes = RenderRegistry::of(engine).screenPasses();
    for (size_t i = passes.size(); i-- > 0;) {
        auto* canvas = dynamic_cast<Canvas*>(passes[i]);
        if (!canvas || !canvas->isActiveAndEnabled() || canvas->nested()) continue;
        candidates.clear();
        collect(canvas->object(), candidates);
        for (Object* element : candidates) {
            RectLayout* layout = RectLayout::of(*element);
            if (!layout) continue;
            const Vec2 centre = layout->screenRect().centre();
            if (!onScreen(centre)) continue;
            Graphic* hit = ui.raycastLaidOut(centre);
            if (hit && isWithin(&hit->object(), *element)) result.push_back({element, centre});
        }
    }
    return result;
}

std::optional<ReachableControl> findReachable(Engine& engine, std::string_view name) {
    for (const ReachableControl& c : reachableControls(engine)) {
        if (c.object->name == name) return c;
    }
    return std::nullopt;
}

} // namespace eng
