// The road's shadow: a child of the road that draws the road's own mesh (the same mesh
// object, not a copy) just below it; its offset is its placement under the road.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting_group.h"

namespace game {

class RoadShadowCreator : public eng::Component {
public:
    eng::Ref<eng::MeshRenderer> meshF_road;
    eng::Ref<eng::MeshRenderer> meshF_shadow;
    eng::Ref<eng::SortingGroup> sgParent;
    eng::Ref<eng::SortingGroup> sgMine;

    RoadShadowCreator() = default;
    RoadShadowCreator(const RoadShadowCreator&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;
};

} // namespace game
