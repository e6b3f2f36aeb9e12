// Trigger physics of one engine: after each physics step finds the overlapping
// collider pairs (Box2D dynamic tree, then exact shape tests), tells both objects'
// components when a contact begins, stays and ends, and answers point, screen and
// ray casts against layer masks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace eng {

class Camera;

// Layers 0 to kLayerCount - 1, one bit each in a layer mask.
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
static_assert(kLayerCount == 32, "a layer mask holds one bit a layer");

struct CastHit {
    Collider* collider = nullptr;
    Vec2 point;
    // Ray casts: along the ray. Point and screen casts: from the collider's centre to the point.
    float distance = 0.f;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Which layers meet; all do until told otherwise. Takes effect at the next step:
    // pairs that may no longer meet end there with an end callback.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    // Every layer meets every other again, as in a new world. A scene loaded in place of
    // the others starts so, whatever the scenes before it set.
    void resetLayers();

    // The collider containing the point: smallest z of its object first, then the
    // nearest centre, then the earliest made.
    std::optional<CastHit> pointCast(Vec2 worldPoint, uint32_t layerMask = kAllLayers);
    // What lies under a screen pixel of an orthographic camera.
    std::optional<CastHit> castFromScreen(const Camera& camera, Vec2 screenPixel, uint32_t layerMask = kAllLayers);
    // First shape the ray enters within maxDistance; a shape around the origin is not hit.
    std::optional<CastHit> rayCast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask = kAllLayers);

    // Overlapping pairs found at the last step.
    size_t contactCount() const { return previous_.size(); }

private:
    friend class Collider;

    // What the pair search reads of one registered collider, kept small and together.
    struct Slot {
        Vec2 centre;              // circle centre, or the middle of the polygon
        float radius = 0.f;       // circles
        bool isCircle = true;
        bool hasArea = false;     // polygons: false when empty or squashed flat
        b2AABB box;               // tight, world units
        b2AABB fat;               // the tree's fattened copy
        uint32_t layerBit = 0;    // 0 for a layer outside the engine's
        uint32_t meets = 0;       // layers this one meets
        int32_t proxy = b2_nullNode;
        Collider* collider = nullptr; // null once it left; the slot is reused later
        const Object* object = nullptr;
        uint64_t sequence = 0;
    };
    // A contact or broadphase candidate; the earlier-made collider first.
    struct Pair {
        uint64_t seqA, seqB;
        uint32_t a, b;
        auto operator<=>(const Pair&) const = default;
    };
    struct PairFinder;
    struct PointFinder;
    struct RayFinder;

    void add(Collider& collider);
    void remove(Collider& collider);
    void step();
    void sync();
    void refresh(uint32_t index);
    void findNewCandidates();
    void narrowPhase();
    void deliverContacts();
    void deliver(const Pair& pair, TriggerEvent event);
    bool overlap(uint32_t a, uint32_t b) const;
    bool contains(uint32_t slot, Vec2 point) const;
    Pair makePair(uint32_t a, uint32_t b) const;
    uint32_t slotOf(int32_t proxy) const;

    Engine& engine_;
    int hook_ = 0;
    uint32_t meets_[kLayerCount];
    b2DynamicTree tree_;
    std::vector<Slot> slots_;
    std::vector<b2PolygonShape> polygons_; // beside slots_, world-space, used by polygon slots only
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> leaving_;  // left since the last step began
    std::vector<uint32_t> retiring_; // left before this step; free once its pairs are dropped
    std::vector<Collider*> pending_; // enabled, waiting for their first shape
    std::vector<uint32_t> moved_;    // slots whose proxy moved, or whose layers changed, since the last pair search
    static constexpr size_t kReservedPairs = 4096;
    std::vector<Pair> fresh_;
    std::vector<Pair> merged_;
    std::vector<Pair> candidates_; // fat boxes overlap, sorted
    std::vector<Pair> current_;    // this step's contacts, sorted
    std::vector<Pair> previous_;   // last step's contacts, sorted
    WorldShape scratch_;           // reused by refresh, to spare clearing a fresh one each time
    b2AABB worldBox_{};            // around every registered shape, for unbounded rays
    bool anyShape_ = false;
};

} // namespace eng
