/*
 * Collects the mesh renderers and sorting groups of its own object and its parent at creation,
 * then takes over the parent's mesh at start.
 */
#include "game/chain/road_shadow_creator.h"

#include "engine/core/object.h"

namespace game {

void RoadShadowCreator::visitRefs(eng::RefRemap& remap) {
    remap(meshF_road);
    remap(meshF_shadow);
    remap(sgParent);
    remap(sgMine);
}

void RoadShadowCreator::onCreated() {
    if (eng::Object* road = object().parent()) {
        meshF_road = road->getComponent<eng::MeshRenderer>();
        sgParent = road->getComponent<eng::SortingGroup>();
    }
    meshF_shadow = object().getComponent<eng::MeshRenderer>();
    sgMine = object().getComponent<eng::SortingGroup>();
    // A road at order 5 puts its shadow at 4; without both groups the order stays.
    if (sgParent && sgMine) sgMine->sortingOrder = sgParent->sortingOrder - 1;
}

void RoadShadowCreator::onStarted() {
    if (meshF_road && meshF_shadow) meshF_shadow->mesh = meshF_road->mesh;
}

} // namespace game
