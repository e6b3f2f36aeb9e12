#include "game/scenes/level_zones.h"

#include <cmath>
#include <string>

#include "engine/assets/texture_cache.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/chain/ball_ready_down_bridge.h"
#include "game/chain/ball_ready_up_bridge.h"
#include "game/chain/bridge_control.h"
#include "game/chain/curve_creator.h"
#include "game/chain/end_control.h"
#include "game/chain/hide_collision.h"
#include "game/chain/main_start.h"
#include "game/scenes/level_layers.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

using eng::Object;

constexpr float kEndBaseAhead = 0.1f; // past the hole, so the zone clears a ball at the end

const char* objectName(ZoneKind kind) {
    switch (kind) {
    case ZoneKind::ReadyUp: return "BallReadyUpBridge";
    case ZoneKind::ReadyDown: return "BallReadyDownBridge";
    case ZoneKind::Bridge: return "Bridge";
    case ZoneKind::Hide: return "Hide";
    case ZoneKind::Crossing: return "Crossing";
    case ZoneKind::Boundary: return "DestroyColliders"; // boss bullets look for this name too
    case ZoneKind::End: return "End";
    }
    return "Zone";
}

// The collider of a shape placed at its centre (boxes also turned), so art can share the placement.
void addCollider(Object& zone, const ZoneShape& shape) {
    switch (shape.kind) {
    case ZoneShape::Kind::Box:
        zone.localRotation = shape.angle;
        zone.addComponent<eng::BoxCollider>()->size = shape.size;
        break;
    case ZoneShape::Kind::Circle:
        zone.addComponent<eng::CircleCollider>()->radius = shape.radius;
        break;
    case ZoneShape::Kind::Polygon: {
        std::vector<eng::Vec2> local;
        local.reserve(shape.points.size());
        for (const eng::Vec2& p : shape.points) local.push_back(p - shape.centre);
        zone.addComponent<eng::PolygonCollider>()->setPoints(local);
        break;
    }
    }
}

// The zone's art as a child stretched over `artSize`, turned with the zone.
void addArt(eng::Scene& scene, Object& zone, const TrackMapZone& z, int order) {
    auto texture = eng::TextureCache::shared().get(z.art);
    const float pixelsPerUnit = float(texture->width()) / z.artSize.x;
    Object* art = scene.createObject(std::string(zone.name) + " Art", &zone);
    art->localScale.y = z.artSize.y / (float(texture->height()) / pixelsPerUnit);
    art->addComponent<eng::SpriteRenderer>(eng::Sprite::whole(texture, pixelsPerUnit))->sortingOrder = order;
}

eng::Vec2 lastStretch(const TrackMapTrack& track) {
    const size_t n = track.samples.size();
    return (track.samples[n - 1] - track.samples[n - 2]).xy().normalized();
}

// Where an end zone hangs: facing along the track's last stretch, so the zone's place
// in its frame lies beyond the end. Balls leave the track at the hole; pushing a chain
// back before its end would keep it from ever asking for the revive offer.
Object& endBase(eng::Scene& scene, const TrackMapTrack& track) {
    const eng::Vec2 ahead = lastStretch(track);
    Object* base = scene.createObject("End Base"); // not under the hole's art, which turns
    base->localPosition = {track.hole + ahead * kEndBaseAhead, 0.f};
    base->localRotation = std::atan2(ahead.y, ahead.x) * eng::kRadToDeg + 90.f; // local -y along the track
    return *base;
}

CurveCreator* trackOf(const ControlOfPl& turret, int index) {
    if (index < 0 || index >= static_cast<int>(turret.SetOfLines.size())) return nullptr;
    const MainStart* line = turret.SetOfLines[size_t(index)].get();
    return line ? line->track() : nullptr;
}

} // namespace

eng::Vec2 LevelZones::endZoneAt(const TrackMapTrack& track) {
    return track.hole + lastStretch(track) * (kEndBaseAhead - EndControl::kOffset.y);
}

void LevelZones::build(eng::Scene& scene, const TrackMap& map, const ControlOfPl& turret) {
    for (const TrackMapZone& z : map.zones) {
        Object* zone = nullptr;
        if (z.kind == ZoneKind::End) {
            zone = scene.createObject(objectName(z.kind), &endBase(scene, map.tracks[size_t(z.track)]));
            zone->addComponent<EndControl>();
        } else {
            zone = scene.createObject(objectName(z.kind));
            zone->localPosition = {z.shape.centre, 0.f};
        }
        zone->layer = LevelLayers::kZone;
        addCollider(*zone, z.shape);

        int artOrder = LevelLayers::kCoverOrder;
        switch (z.kind) {
        case ZoneKind::ReadyUp: zone->addComponent<BallReadyUpBridge>(); break;
        case ZoneKind::ReadyDown: zone->addComponent<BallReadyDownBridge>(); break;
        case ZoneKind::Bridge:
            zone->addComponent<BridgeControl>();
            artOrder = LevelLayers::kBridgeOrder;
            break;
        case ZoneKind::Hide: zone->addComponent<HideCollision>()->DestroyThen_In = z.destroy; break;
        case ZoneKind::Boundary: zone->addComponent<HideCollision>()->DestroyThen_In = true; break;
        case ZoneKind::Crossing: {
            auto* crossing = zone->addComponent<HideCollision>();
            crossing->UnderLine = trackOf(turret, z.underTrack);
            crossing->AboveLine = trackOf(turret, z.aboveTrack);
            break;
        }
        case ZoneKind::End: break;
        }
        if (!z.art.empty()) addArt(scene, *zone, z, artOrder);
    }
}

} // namespace game
