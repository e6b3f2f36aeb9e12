#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace eng {

static_assert(kMaxPolygonPoints == b2_maxPolygonVertices);

namespace {

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

b2Transform identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

void checkLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0.." + std::to_string(kLayerCount - 1));
    }
}

b2CircleShape circleOf(Vec2 centre, float radius) {
    b2CircleShape c;
    c.m_p = toB2(centre);
    c.m_radius = radius;
    return c;
}

b2AABB grown(const b2AABB& box, float by) {
    return {box.lowerBound - b2Vec2(by, by), box.upperBound + b2Vec2(by, by)};
}

// Room a shape gets around it before its proxy must move in the tree (the tree adds
// b2_aabbExtension on top), in world units: balls are a few tenths of a unit across
// and move a few hundredths of one a step.
constexpr float kFatMargin = 0.25f;
// A fat box this much bigger than its shape is shrunk (a bomb's radius going back down).
constexpr float kShrinkMargin = 4.f * (kFatMargin + b2_aabbExtension);

} // namespace

// --- broadphase and cast callbacks, as b2DynamicTree calls them ---

struct PhysicsWorld::PairFinder {
    PhysicsWorld* world;
    uint32_t slot;
    int32_t proxy;
    bool QueryCallback(int32_t other) {
        if (other == proxy) return true;
        const b2DynamicTree& tree = world->tree_;
        if (tree.WasMoved(other) && other > proxy) return true; // that one's own search finds the pair
        uint32_t otherSlot = world->slotOf(other);
        const Slot& self = world->slots_[slot];
        const Slot& that = world->slots_[otherSlot];
        // Layers that never meet make no candidates: a chain's balls side by side cost nothing.
        if (that.object == self.object || !(self.meets & that.layerBit)) return true;
        world->fresh_.push_back(world->makePair(slot, otherSlot));
        return true;
    }
};

struct PhysicsWorld::PointFinder {
    PhysicsWorld* world;
    Vec2 point;
    uint32_t mask;
    std::optional<CastHit> best;
    float bestZ = 0.f;
    uint64_t bestSequence = 0;
    bool QueryCallback(int32_t proxy) {
        uint32_t index = world->slotOf(proxy);
        const Slot& s = world->slots_[index];
        if (!s.collider || !(s.layerBit & mask) || !world->contains(index, point)) return true;
        float z = s.object->position().z;
        float d = distance(point, s.centre);
        bool better = !best || z < bestZ ||
                      (z == bestZ && (d < best->distance || (d == best->distance && s.sequence < bestSequence)));
        if (better) {
            best = CastHit{s.collider, point, d};
            bestZ = z;
            bestSequence = s.sequence;
        }
        return true;
    }
};

struct PhysicsWorld::RayFinder {
    PhysicsWorld* world;
    uint32_t mask;
    const Slot* best = nullptr;
    float bestFraction = 0.f;
    float RayCastCallback(const b2RayCastInput& input, int32_t proxy) {
        uint32_t index = world->slotOf(proxy);
        const Slot& s = world->slots_[index];
        if (!s.collider || !(s.layerBit & mask)) return -1.f; // skip, keep the ray as it is
        b2RayCastOutput out;
        bool hit = false;
        if (s.isCircle) {
            hit = circleOf(s.centre, s.radius).RayCast(&out, input, identity(), 0);
        } else if (s.hasArea) {
            hit = world->polygons_[index].RayCast(&out, input, identity(), 0);
        }
        if (!hit) return -1.f;
        if (!best || out.fraction < bestFraction || (out.fraction == bestFraction && s.sequence < best->sequence)) {
            best = &s;
            bestFraction = out.fraction;
        }
        return out.fraction; // only nearer shapes matter from here on
    }
};

// --- world ---

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    resetLayers();
    // Room for the busiest level's pairs up front, so a step of play never grows a list.
    for (std::vector<Pair>* pairs : {&fresh_, &merged_, &candidates_, &current_, &previous_}) pairs->reserve(kReservedPairs);
    hook_ = engine_.addHook(Phase::AfterPhysicsStep, [this] { step(); });
}

PhysicsWorld::~PhysicsWorld() { engine_.removeHook(hook_); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    checkLayer(a);
    checkLayer(b);
    if (collide) {
        meets_[a] |= 1u << b;
        meets_[b] |= 1u << a;
    } else {
        meets_[a] &= ~(1u << b);
        meets_[b] &= ~(1u << a);
    }
}

void PhysicsWorld::resetLayers() { std::fill(std::begin(meets_), std::end(meets_), kAllLayers); }

bool PhysicsWorld::layersCollide(int a, int b) const {
    checkLayer(a);
    checkLayer(b);
    return (meets_[a] >> b) & 1u;
}

void PhysicsWorld::add(Collider& collider) {
    if (collider.slot_ != Collider::kNoSlot) return;
    collider.slot_ = Collider::kPending;
    pending_.push_back(&collider);
}

void PhysicsWorld::remove(Collider& collider) {
    if (collider.slot_ == Collider::kPending) {
        pending_.erase(std::find(pending_.begin(), pending_.end(), &collider));
    } else if (collider.slot_ >= 0) {
        // Its pairs still name the slot; they are dropped without callbacks at the
        // next step, and only then is the slot handed out again.
        uint32_t index = uint32_t(collider.slot_);
        Slot& s = slots_[index];
        if (s.proxy != b2_nullNode) tree_.DestroyProxy(s.proxy);
        s.proxy = b2_nullNode;
        s.collider = nullptr;
        leaving_.push_back(index);
    }
    collider.slot_ = Collider::kNoSlot;
}

uint32_t PhysicsWorld::slotOf(int32_t proxy) const {
    return uint32_t(reinterpret_cast<uintptr_t>(tree_.GetUserData(proxy)));
}

PhysicsWorld::Pair PhysicsWorld::makePair(uint32_t a, uint32_t b) const {
    uint64_t sa = slots_[a].sequence, sb = slots_[b].sequence;
    return sa < sb ? Pair{sa, sb, a, b} : Pair{sb, sa, b, a};
}

// Shapes and tree brought up to where the objects stand now.
void PhysicsWorld::sync() {
    for (Collider* c : pending_) {
        uint32_t index;
        if (freeSlots_.empty()) {
            index = uint32_t(slots_.size());
            slots_.emplace_back();
            polygons_.emplace_back();
        } else {
            index = freeSlots_.back();
            freeSlots_.pop_back();
        }
        Slot& s = slots_[index];
        s.collider = c;
        s.object = &c->object();
        s.sequence = c->sequence();
        s.proxy = b2_nullNode;
        c->slot_ = int(index);
    }
    pending_.clear();
    bool any = false;
    b2AABB all{};
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].collider) continue;
        refresh(i);
        if (any) {
            all.Combine(slots_[i].box);
        } else {
            all = slots_[i].box;
            any = true;
        }
    }
    worldBox_ = all;
    anyShape_ = any;
}

void PhysicsWorld::refresh(uint32_t index) {
    Slot& s = slots_[index];
    WorldShape& shape = scratch_;
    s.collider->worldShape(shape);
    Vec2 moved = shape.centre - s.centre;
    s.centre = shape.centre;
    s.radius = shape.radius;
    s.isCircle = shape.isCircle;
    int layer = s.object->layer;
    bool validLayer = layer >= 0 && layer < kLayerCount;
    const uint32_t layerBit = validLayer ? 1u << layer : 0u;
    const uint32_t meets = validLayer ? meets_[layer] : 0u;
    // Meeting other layers now: look for pairs again (those that may no longer meet
    // stay candidates and end in the narrow phase).
    const bool regroup = layerBit != s.layerBit || meets != s.meets;
    s.layerBit = layerBit;
    s.meets = meets;

    if (shape.isCircle) {
        b2Vec2 r{shape.radius, shape.radius};
        s.box = {toB2(shape.centre) - r, toB2(shape.centre) + r};
    } else {
        s.hasArea = shape.count >= 3;
        s.box = {toB2(shape.centre), toB2(shape.centre)};
        b2PolygonShape& poly = polygons_[index];
        poly.m_count = shape.count;
        poly.m_radius = 0.f; // exact outline, no skin
        poly.m_centroid = toB2(shape.centre);
        for (int i = 0; i < shape.count; ++i) {
            b2Vec2 p = toB2(shape.points[i]);
            s.box.lowerBound = b2Min(s.box.lowerBound, p);
            s.box.upperBound = b2Max(s.box.upperBound, p);
            poly.m_vertices[i] = p;
        }
        for (int i = 0; i < shape.count; ++i) {
            b2Vec2 edge = poly.m_vertices[(i + 1) % shape.count] - poly.m_vertices[i];
            poly.m_normals[i] = b2Cross(edge, 1.0f);
            poly.m_normals[i].Normalize();
        }
    }
    if (s.proxy == b2_nullNode) {
        s.proxy = tree_.CreateProxy(grown(s.box, kFatMargin), reinterpret_cast<void*>(uintptr_t(index)));
        s.fat = tree_.GetFatAABB(s.proxy);
        moved_.push_back(index);
        return;
    }
    // Most steps a shape stays inside its fat box and the tree is left alone.
    const bool alreadyMoved = tree_.WasMoved(s.proxy);
    bool proxyMoved = false;
    if (!s.fat.Contains(s.box) || !grown(s.box, kShrinkMargin).Contains(s.fat)) {
        proxyMoved = tree_.MoveProxy(s.proxy, grown(s.box, kFatMargin), toB2(moved));
        if (proxyMoved) s.fat = tree_.GetFatAABB(s.proxy);
    }
    if ((proxyMoved || regroup) && !alreadyMoved) moved_.push_back(index);
}

void PhysicsWorld::step() {
    retiring_.swap(leaving_);
    leaving_.clear();
    sync();
    findNewCandidates();
    narrowPhase();
    deliverContacts();
    for (uint32_t index : retiring_) {
        slots_[index].object = nullptr;
        freeSlots_.push_back(index);
    }
    retiring_.clear();
    previous_.swap(current_);
    current_.clear();
}

// Proxies that moved look for the fat boxes they now overlap.
void PhysicsWorld::findNewCandidates() {
    fresh_.clear();
    for (uint32_t index : moved_) {
        const Slot& s = slots_[index];
        if (!s.collider) continue;
        PairFinder finder{this, index, s.proxy};
        tree_.Query(&finder, tree_.GetFatAABB(s.proxy));
    }
    for (uint32_t index : moved_) {
        if (slots_[index].collider) tree_.ClearMoved(slots_[index].proxy);
    }
    moved_.clear();
    if (fresh_.empty()) return;
    std::sort(fresh_.begin(), fresh_.end());
    fresh_.erase(std::unique(fresh_.begin(), fresh_.end()), fresh_.end());
    merged_.clear();
    std::set_union(candidates_.begin(), candidates_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(merged_));
    candidates_.swap(merged_);
}

// Candidates whose fat boxes parted are dropped; the rest get the exact test.
void PhysicsWorld::narrowPhase() {
    current_.clear();
    size_t kept = 0;
    for (const Pair& p : candidates_) {
        const Slot& a = slots_[p.a];
        const Slot& b = slots_[p.b];
        if (!a.collider || !b.collider) continue;
        if (!b2TestOverlap(a.fat, b.fat)) continue;
        candidates_[kept++] = p;
        if (!(a.meets & b.layerBit)) continue;
        bool touching;
        if (a.isCircle && b.isCircle) {
            float r = a.radius + b.radius;
            touching = (a.centre - b.centre).lengthSquared() <= r * r;
        } else {
            touching = overlap(p.a, p.b);
        }
        if (touching) current_.push_back(p);
    }
    candidates_.resize(kept);
}

// Pairs with a polygon in them; two circles are settled by their distance.
bool PhysicsWorld::overlap(uint32_t ia, uint32_t ib) const {
    const Slot& a = slots_[ia];
    const Slot& b = slots_[ib];
    if ((!a.isCircle && !a.hasArea) || (!b.isCircle && !b.hasArea)) return false;
    if (!b2TestOverlap(a.box, b.box)) return false;
    b2CircleShape circleA = circleOf(a.centre, a.radius);
    b2CircleShape circleB = circleOf(b.centre, b.radius);
    const b2Shape* shapeA = a.isCircle ? static_cast<const b2Shape*>(&circleA) : &polygons_[ia];
    const b2Shape* shapeB = b.isCircle ? static_cast<const b2Shape*>(&circleB) : &polygons_[ib];
    b2Transform xf = identity();
    return b2TestOverlap(shapeA, 0, shapeB, 0, xf, xf);
}

bool PhysicsWorld::contains(uint32_t index, Vec2 point) const {
    const Slot& s = slots_[index];
    if (s.isCircle) return (point - s.centre).lengthSquared() <= s.radius * s.radius;
    return s.hasArea && polygons_[index].TestPoint(identity(), toB2(point));
}

// Both lists are sorted, so one walk finds what began, stayed and ended.
void PhysicsWorld::deliverContacts() {
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            // Gone from the world: ends silently. Still there but apart: an end callback.
            deliver(previous_[i++], TriggerEvent::End);
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            deliver(current_[j++], TriggerEvent::Begin);
        } else {
            deliver(current_[j++], TriggerEvent::Stay);
            ++i;
        }
    }
}

void PhysicsWorld::deliver(const Pair& pair, TriggerEvent event) {
    // Callbacks may disable colliders or enable new ones (which may grow slots_):
    // look both up again before each call.
    Collider* a = slots_[pair.a].collider;
    Collider* b = slots_[pair.b].collider;
    if (!a || !b) return;
    Engine::sendTrigger(a->object(), *b, event);
    a = slots_[pair.a].collider;
    b = slots_[pair.b].collider;
    if (!a || !b) return;
    Engine::sendTrigger(b->object(), *a, event);
}

// --- casts ---

std::optional<CastHit> PhysicsWorld::pointCast(Vec2 worldPoint, uint32_t layerMask) {
    sync();
    PointFinder finder{this, worldPoint, layerMask, std::nullopt};
    b2AABB box{toB2(worldPoint), toB2(worldPoint)};
    tree_.Query(&finder, box);
    return finder.best;
}

std::optional<CastHit> PhysicsWorld::castFromScreen(const Camera& camera, Vec2 screenPixel, uint32_t layerMask) {
    return pointCast(camera.screenToWorld(screenPixel), layerMask);
}

std::optional<CastHit> PhysicsWorld::rayCast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask) {
    float length = direction.length();
    if (!(length > 0.f) || !(maxDistance > 0.f)) return std::nullopt;
    sync();
    if (!anyShape_) return std::nullopt;
    // Nothing lies beyond the farthest corner of the box around every shape, so an
    // unbounded ray stops there (and keeps its fractions precise).
    b2Vec2 far = b2Max(b2Abs(worldBox_.lowerBound - toB2(origin)), b2Abs(worldBox_.upperBound - toB2(origin)));
    float reach = std::min(maxDistance, far.Length());
    if (!(reach > 0.f)) return std::nullopt;
    Vec2 dir = direction / length;
    b2RayCastInput input;
    input.p1 = toB2(origin);
    input.p2 = toB2(origin + dir * reach);
    input.maxFraction = 1.f;
    RayFinder finder{this, layerMask};
    tree_.RayCast(&finder, input);
    if (!finder.best) return std::nullopt;
    float d = finder.bestFraction * reach;
    return CastHit{finder.best->collider, origin + dir * d, d};
}

} // namespace eng
