/*
 * Keeps the group listed in its engine's RenderRegistry for as long as it is enabled.
 */
#include "engine/render/sorting_group.h"

#include "engine/render/render_registry.h"

namespace eng {

void SortingGroup::onEnabled() { RenderRegistry::of(engine()).add(*this); }

void SortingGroup::onDisabled() { RenderRegistry::of(engine()).remove(*this); }

} // namespace eng
