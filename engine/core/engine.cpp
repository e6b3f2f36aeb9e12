/*
 * Takes objects and components through their whole life. New components wait in createdQueue_
 * until the outermost build scope ends, then go through awaken, refreshEnabled and the start
 * queue, and after onStarted they join the sorted per-frame lists that runFrame walks. Leaving a
 * list clears a bit at once, and the entry itself is dropped later by compact. Destruction is
 * queued as well: flushDestroyed hands pooled copies back or moves objects to the graveyards, and
 * collectGraveyard frees them once lists and queues no longer point at them. This order keeps the
 * raw pointers in those lists usable while callbacks run.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "engine/core/object_pool.h"
#include "engine/physics/physics_world.h"
#include "engine/store/memory_store.h"

namespace eng {

Engine* Engine::current_ = nullptr;

namespace {

// Start order first, then creation order.
bool runsBefore(const Component* a, const Component* b) {
    // Sequence numbers come from one increasing counter, so two registered components do not tie
    // and std::sort, which is not stable, still gives one fixed order.
    if (a->type().startOrder != b->type().startOrder) return a->type().startOrder < b->type().startOrder;
    return a->sequence() < b->sequence();
}

} // namespace

Engine::Engine() : scenes_(*this) {
    // The same bit marks the callback in ComponentType::callbacks and the membership in listed_
    // and listActive_, so one mask serves all three tests.
    lists_[kUpdateList].bit = kCallUpdate;
    lists_[kLateList].bit = kCallLateUpdate;
    lists_[kPhysicsList].bit = kCallPhysicsStep;
    routines_.reportError = [this](const std::string& message) { error(message); };
    current_ = this;
    physics_ = std::make_unique<PhysicsWorld>(*this);
    memoryStore_ = std::make_unique<MemoryStore>();
    // The hook added below reads store_ when it runs, so a store set later through setStore is the
    // one that gets the checkpoint.
    store_ = memoryStore_.get();
    // A save is checkpointed between scenes, never in the middle of play.
    addHook(Phase::SceneChanged, [this] { store_->checkpoint(); });
}

void Engine::setClock(const Clock* clock) { clock_ = clock ? clock : &systemClock_; }

// Null goes back to the built-in memory store, which keeps store_ non-null. The pointer is
// borrowed: the caller keeps its store alive while it is set.
void Engine::setStore(KeyValueStore* store) { store_ = store ? store : memoryStore_.get(); }

Engine::~Engine() {
    // Every object goes, with its callbacks, before the scheduler and lists do.
    flushDestroyed(true);
    while (!services_.empty()) services_.pop_back(); // newest first: later ones may use earlier ones
    serviceSlots_.clear();
    physics_.reset();
    // A newer engine may have taken over current_, and destroying this one must not unset it.
    if (current_ == this) current_ = nullptr;
}

// The assert vanishes in builds with NDEBUG, so ask hasCurrent() first where no engine may exist.
Engine& Engine::current() {
    assert(current_ && "no engine is running");
    return *current_;
}

bool Engine::hasCurrent() { return current_ != nullptr; }

// A set reportError replaces the log rather than adding to it. Errors from routines arrive here
// too, through the handler set in the constructor.
void Engine::error(const std::string& message) {
    if (reportError) reportError(message);
    else log_.error(message);
}

// --- objects ---

Scene& Engine::defaultScene() {
    // Objects made while no scene is active still need a root list, so a scene is made on demand
    // and activated; the next call then finds it.
    if (!scenes_.activeScene()) {
        scenes_.scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, "")));
        scenes_.setActiveScene(scenes_.scenes_.back().get());
    }
    return *scenes_.activeScene();
}

// objects_ owns the object; parents and scenes hold plain pointers. With a parent the scene
// argument is ignored, without one it must not be null.
Object* Engine::newObject(std::string name, Object* parent, Scene* scene) {
    auto object = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object* raw = object.get();
    // Taken before the push: with 5 objects stored the new one gets index 5. destroyNow uses it to
    // reach the owning slot without a search.
    raw->storeIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(raw);
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        raw->scene_ = scene;
        scene->roots_.push_back(raw);
    }
    return raw;
}

Object* Engine::createObject(std::string name, Object* parent) {
    // defaultScene() may create a scene, so it is called only when there is neither a parent nor a
    // scene being built.
    Scene* scene = parent ? parent->scene_ : (buildScene_ ? buildScene_ : &defaultScene());
    return newObject(std::move(name), parent, scene);
}

Object* Scene::createObject(std::string objectName, Object* parent) {
    return engine_->newObject(std::move(objectName), parent, parent ? parent->scene_ : this);
}

// Runs inside copyFresh's build scope, so no onCreated is due until the whole tree exists.
// Children are appended in the original's order, which sameShape and resetTree later rely on when
// they pair them by index.
Object* Engine::copyTree(const Object& original, Object* parent, RefRemap& remap, std::vector<Component*>& made) {
    Object* copy = createObject(original.name, parent);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->localPosition = original.localPosition;
    copy->localRotation = original.localRotation;
    copy->localScale = original.localScale;
    copy->activeSelf_ = original.activeSelf_;
    // Worked out from the new parent, not from the original's own place: an original kept under an
    // inactive object still gives an active copy at the root, while an active one copied under an
    // inactive parent starts inactive.
    copy->activeInHierarchy_ = original.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    remap.addObject(&original, copy);
    for (const auto& c : original.components_) {
        const ComponentType& type = c->type();
        assert(type.clone && "this component type cannot be copied: give it a copy constructor");
        // With asserts off, the component is left out and the rest of the tree is still copied.
        if (!type.clone) continue;
        Component* clone = type.clone(*c);
        copy->attach(std::unique_ptr<Component>(clone), type);
        remap.addComponent(c.get(), clone);
        made.push_back(clone);
    }
    for (const Object* child : original.children_) copyTree(*child, copy, remap, made);
    return copy;
}

Object* Engine::instantiate(const Object& original, Object* parent) {
    // When the pool is gone the reference reads null and a fresh copy is made instead.
    if (ObjectPool* pool = original.copiesFrom_.get()) return pool->take(parent);
    return copyFresh(original, parent);
}

Object* Engine::copyFresh(const Object& original, Object* parent) {
    BuildScope scope(*this);
    RefRemap remap;
    std::vector<Component*> made;
    Object* copy = copyTree(original, parent, remap, made);
    // Waits for the full tree, as a reference may point at an object or component copied later. It
    // still comes before the scope ends, so onCreated sees references into the copy.
    for (Component* c : made) c->visitRefs(remap);
    return copy;
}

Object* Engine::instantiate(const Object& original, Vec3 worldPosition, float worldRotation, Object* parent) {
    // Nests around the inner scope: depth goes from 2 to 1 when the copy is made and reaches 0
    // after the placement, so onCreated already finds the final position and rotation.
    BuildScope scope(*this);
    Object* copy = instantiate(original, parent);
    copy->setPosition(worldPosition);
    copy->setRotation(worldRotation);
    return copy;
}

void Engine::destroy(Object* object, double delaySeconds) {
    if (!object) return;
    double at = time_.time + delaySeconds;
    if (object->destroyQueued_) {
        // The earlier time wins: queued for 5.0 and asked again for 3.0 it goes at 3.0, while a
        // later request cannot postpone it.
        object->destroyAt_ = std::min(object->destroyAt_, at);
        return;
    }
    object->destroyQueued_ = true;
    object->destroyAt_ = at;
    destroyQueue_.push_back(Ref<Object>(object));
}

void Engine::destroy(Component* component) {
    if (component) componentDestroyQueue_.push_back(Ref<Component>(component));
}

// Moves the whole hierarchy that holds the object, since a child shares the scene of its parent.
// No callbacks are sent.
void Engine::keepAcrossLoads(Object* object) {
    while (object->parent_) object = object->parent_;
    Scene& keep = scenes_.persistent();
    if (object->scene_ == &keep) return;
    // Must come before scene_ changes, because the old scene's root list is found through it.
    removeFromParentOrScene(*object);
    keep.roots_.push_back(object);
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->scene_ = &keep;
        for (Object* c : o->children_) stack.push_back(c);
    }
}

namespace {

// Depth-first in hierarchy order, active objects only; no allocation, as sounds and
// effects look their slots up by name while playing.
Object* findActive(Object* o, std::string_view name) {
    // An inactive object hides everything below it, so the branch is cut here.
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (Object* child : o->children()) {
        if (Object* found = findActive(child, name)) return found;
    }
    return nullptr;
}

} // namespace

// Loaded scenes are searched before the kept objects and the first match wins. The kept scene may
// not exist yet, hence the null test.
Object* Engine::find(std::string_view name) const {
    for (const auto& scene : scenes_.loaded()) {
        for (Object* root : scene->roots()) {
            if (Object* o = findActive(root, name)) return o;
        }
    }
    if (scenes_.persistent_) {
        for (Object* root : scenes_.persistent_->roots()) {
            if (Object* o = findActive(root, name)) return o;
        }
    }
    return nullptr;
}

// Call this while parent_ and scene_ still describe the old place. scene_ is left as it was, and
// the caller must link the object elsewhere or dispose of it. Erasing keeps the order of the
// siblings, which find follows.
void Engine::removeFromParentOrScene(Object& object) {
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find(list.begin(), list.end(), &object);
    if (it != list.end()) list.erase(it);
    object.parent_ = nullptr;
}

// --- component lifecycle ---

void Engine::registerComponent(Component& component) {
    component.life_ = LifeTable::acquire();
    component.sequence_ = nextSequence_++;
    // Inside a build scope creation waits for endBuild. On an inactive object nothing is called
    // and created_ stays false, so a later awaken can still do the work.
    if (buildDepth_ > 0) {
        createdQueue_.push_back(&component);
    } else if (component.object_->activeInHierarchy_) {
        awaken(component);
    }
}

void Engine::awaken(Component& component) {
    if (component.created_) return;
    // Set before the callback so that a nested awaken returns at once instead of calling onCreated
    // twice.
    component.created_ = true;
    Ref<Component> alive(&component);
    component.onCreated();
    if (alive) refreshEnabled(component);
}

// Compares the wanted state with the last one reported, so repeated calls are harmless and
// onEnabled and onDisabled alternate. The destruction paths do not come through here: they clear
// the state and call onDisabled themselves.
void Engine::refreshEnabled(Component& c) {
    bool effective = c.created_ && c.enabled_ && c.object_->activeInHierarchy_ && !c.object_->destroyQueued_;
    if (effective == c.effectiveEnabled_) return;
    // Stored before the callbacks so that a nested call made from them compares with the new
    // state.
    c.effectiveEnabled_ = effective;
    if (effective) {
        c.onEnabled();
        // The nested call has already left the lists and sent onDisabled; going on would queue a
        // disabled component.
        if (!c.effectiveEnabled_) return; // disabled itself in onEnabled
        if (!c.started_) {
            // A component switched off and on again before its start is still in the queue, and a
            // second entry would be a duplicate.
            if (!c.startQueued_) {
                c.startQueued_ = true;
                startQueue_.push_back(&c);
            }
        } else {
            // A component that has started rejoins directly, without a second onStarted.
            joinLists(c);
        }
    } else {
        leaveLists(c);
        c.onDisabled();
    }
}

// listed_ says an entry exists, listActive_ that it counts. A component with callbacks 5 (1 for
// update, 4 for physics) enters two lists. One that left and returns before compact only gets its
// active bit back, as a second entry would call it twice.
void Engine::joinLists(Component& c) {
    for (auto& list : lists_) {
        if (!(c.type_->callbacks & list.bit)) continue;
        c.listActive_ |= list.bit;
        if (!(c.listed_ & list.bit)) {
            c.listed_ |= list.bit;
            list.pending.push_back(&c);
        }
    }
}

void Engine::leaveLists(Component& c) {
    for (auto& list : lists_) {
        if (c.listActive_ & list.bit) {
            c.listActive_ &= ~list.bit;
            list.dirty = true;
        }
    }
}

// upper_bound keeps items sorted: with start orders -1, 0, 5, a newer component of order 0 lands
// between 0 and 5. The insertion shifts entries, so it must not happen in the middle of a walk.
void Engine::mergePending(ComponentList& list) {
    if (list.pending.empty()) return;
    std::sort(list.pending.begin(), list.pending.end(), runsBefore);
    for (Component* c : list.pending) {
        list.items.insert(std::upper_bound(list.items.begin(), list.items.end(), c, runsBefore), c);
    }
    list.pending.clear();
}

void Engine::compact(ComponentList& list) {
    if (!list.dirty) return;
    list.dirty = false;
    uint32_t bit = list.bit;
    std::erase_if(list.items, [bit](Component* c) {
        if (c->listActive_ & bit) return false;
        // Clearing the listed bit along with the entry lets joinLists add the component again
        // later.
        c->listed_ &= ~bit;
        return true;
    });
    // A component can join and leave again before it was merged, so the waiting entries need the
    // same sweep.
    std::erase_if(list.pending, [bit](Component* c) {
        if (c->listActive_ & bit) return false;
        c->listed_ &= ~bit;
        return true;
    });
}

void Engine::walk(ComponentList& list, void (Component::*callback)()) {
    // Brings in components started earlier in this frame, so they get their first update in the
    // frame they start.
    mergePending(list);
    // Joins during the walk wait in `pending`; leaves only clear a bit, so the
    // vector is never changed while it is walked.
    const uint32_t bit = list.bit;
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        // Tested right before the call, so a component disabled by an earlier one in this walk is
        // skipped.
        if (c->listActive_ & bit) (c->*callback)();
    }
}

// Starts queued from within onStarted run in a further batch of the same call rather than a frame
// later. Sorting applies within one batch.
void Engine::runStarts() {
    while (!startQueue_.empty()) {
        startBatch_.swap(startQueue_);
        startQueue_.clear();
        std::sort(startBatch_.begin(), startBatch_.end(), runsBefore);
        // Cleared for the whole batch before any callback, so a component disabled and enabled
        // again meanwhile can be queued anew.
        for (Component* c : startBatch_) c->startQueued_ = false;
        // A component in the batch may destroy another: only follow live ones.
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            // One that is disabled when its turn comes keeps started_ false, and refreshEnabled
            // queues it again when it is next enabled.
            if (c->started_ || !c->effectiveEnabled_) continue;
            // Set first, so that switching off and on inside onStarted joins the lists instead of
            // queueing a second start.
            c->started_ = true;
            c->onStarted();
            if (c->effectiveEnabled_) joinLists(*c);
        }
        startBatch_.clear();
    }
}

void Engine::endBuild() {
    // Inner scopes only lower the depth; the outermost one sends the callbacks.
    if (--buildDepth_ > 0) return;
    while (!createdQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(createdQueue_);
        // Start order holds across the whole build, so a child with a lower startOrder is created
        // before its parent's components.
        std::sort(batch.begin(), batch.end(), runsBefore);
        // References are taken before the first callback, since one onCreated may end a later
        // component, wake it early or deactivate its object. The test below covers these cases.
        std::vector<Ref<Component>> alive(batch.begin(), batch.end());
        for (auto& ref : alive) {
            Component* c = ref.get();
            if (c && !c->created_ && c->object_->activeInHierarchy_) awaken(*c);
        }
    }
}

// --- destruction ---

void Engine::destroyComponentNow(Component& c) {
    Object& owner = *c.object_;
    // refreshEnabled would still find the component enabled and do nothing, so the state is
    // cleared by hand.
    if (c.effectiveEnabled_) {
        c.effectiveEnabled_ = false;
        leaveLists(c);
        c.onDisabled();
    }
    routines_.stopAll(c);
    c.dead_ = true;
    if (c.created_) c.onDestroyed();
    routines_.stopAll(c); // onDestroyed may have started one
    leaveLists(c);
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != owner.components_.end()) {
        bool pooled = false;
        // A component counts as pooled if its object or any ancestor returns to a pool. It is then
        // parked on its owner, so restoreParked can put it back when the copy is reused.
        for (const Object* o = &owner; o && !pooled; o = o->parent_) pooled = bool(o->returnsTo_);
        if (pooled) {
            parkedNow_.push_back(&c);
            owner.parked_.push_back(std::move(*it));
        } else {
            componentGraveyard_.push_back(std::move(*it));
        }
        owner.components_.erase(it);
    }
}

void Engine::destroyNow(Object& root) {
    // Parents before children, as the player sees them go.
    std::vector<Object*> subtree = takeSubtree(root);
    // Callbacks run while the tree is still linked, so parents and children can be reached from
    // them.
    endComponents(subtree, true);
    removeFromParentOrScene(root);
    for (Object* o : subtree) {
        // Read afresh for each object, as an earlier removal may have moved it. The last slot
        // fills the gap: removing index 1 of 5 moves slot 4 to slot 1 and updates its storeIndex_,
        // so the order of objects_ is not kept.
        size_t index = o->storeIndex_;
        objectGraveyard_.push_back(std::move(objects_[index]));
        if (index != objects_.size() - 1) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->storeIndex_ = index;
        }
        objects_.pop_back();
    }
    giveBackSubtree(subtree);
}

std::vector<Object*> Engine::takeSubtree(Object& root) {
    // The scratch list is taken out while in use: a callback may destroy another tree at
    // once (a scene unloading).
    std::vector<Object*> subtree;
    subtree.swap(subtreeScratch_);
    subtree.assign(1, &root);
    // The list grows as it is read, hence the index. The result runs level by level, parents
    // before children.
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Object* c : subtree[i]->children_) subtree.push_back(c);
    }
    return subtree;
}

void Engine::giveBackSubtree(std::vector<Object*>& subtree) {
    subtree.clear();
    // A nested call may have left its own buffer in the scratch list; the larger of the two is
    // kept for next time.
    if (subtree.capacity() > subtreeScratch_.capacity()) subtree.swap(subtreeScratch_);
}

// Two passes: the whole subtree gets its onDisabled before the first onDestroyed. Sizes are read
// again on each turn, as a callback may change the component list.
void Engine::endComponents(const std::vector<Object*>& subtree, bool dead) {
    // Marked up front so that refreshEnabled cannot enable anything here again while callbacks
    // run.
    for (Object* o : subtree) o->destroyQueued_ = true;
    for (Object* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.effectiveEnabled_) {
                c.effectiveEnabled_ = false;
                leaveLists(c);
                c.onDisabled();
            }
            routines_.stopAll(c);
        }
    }
    for (Object* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A recycled component stays in use, so it is not marked dead.
            if (dead) c.dead_ = true;
            if (c.created_) c.onDestroyed();
            routines_.stopAll(c);
            leaveLists(c);
        }
    }
}

// --- pooled copies ---

bool Engine::recycle(Object& root) {
    ObjectPool* pool = root.returnsTo_.get();
    // False sends the caller to destroyNow: the copy has no pool, or its pool is gone or about to
    // go.
    if (!pool || pool->object().destroyQueued_) return false;
    // The same callbacks, in the same order, as destroyNow gives.
    std::vector<Object*> subtree = takeSubtree(root);
    endComponents(subtree, false);
    // Under the pool's inactive object, with new lives: references to it read as gone.
    Object& holder = pool->object();
    removeFromParentOrScene(root);
    root.parent_ = &holder;
    holder.children_.push_back(&root);
    for (Object* o : subtree) {
        o->scene_ = holder.scene_;
        o->activeInHierarchy_ = false;
        // destroy() treats a marked object as already queued and refreshEnabled keeps it disabled,
        // so a reused copy needs the mark cleared.
        o->destroyQueued_ = false;
        o->destroyAt_ = 0.0;
        LifeTable::release(o->life_);
        o->life_ = LifeTable::acquire();
        for (auto& c : o->components_) {
            // Lets awaken and runStarts send onCreated and onStarted again on the next use.
            c->created_ = false;
            c->started_ = false;
            LifeTable::release(c->life_);
            c->life_ = LifeTable::acquire();
        }
    }
    giveBackSubtree(subtree);
    pool->putBack(root);
    return true;
}

// A recycled copy may still have entries in the sorted lists or the start queue until they are
// swept. Reuse gives components new sequence numbers, and changing those under a listed entry
// would break the order that upper_bound depends on.
bool Engine::reuseReady(const Object& copy) const {
    for (const auto& c : copy.components_) {
        if (c->listed_ != 0 || c->startQueued_) return false;
    }
    for (const auto& c : copy.parked_) {
        if (c->listed_ != 0 || c->startQueued_) return false;
    }
    for (const Object* child : copy.children_) {
        if (!reuseReady(*child)) return false;
    }
    return true;
}

namespace {

// Types are compared by address, since there is one ComponentType per class. resetTree indexes
// both trees side by side without checks, so counts and types must match at each level.
bool sameShape(const Object& original, const Object& copy) {
    if (original.components().size() != copy.components().size() ||
        original.children().size() != copy.children().size()) {
        return false;
    }
    for (size_t i = 0; i < original.components().size(); ++i) {
        const ComponentType& type = original.components()[i]->type();
        if (&type != &copy.components()[i]->type() || !type.assign) return false;
    }
    for (size_t i = 0; i < original.children().size(); ++i) {
        if (!sameShape(*original.children()[i], *copy.children()[i])) return false;
    }
    return true;
}

} // namespace

// Needs sameShape to hold. Assigned references still point into the original until reuse calls
// visitRefs, and activeInHierarchy_ is left to placeTree.
void Engine::resetTree(const Object& original, Object& copy) {
    copy.name = original.name;
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.localPosition = original.localPosition;
    copy.localRotation = original.localRotation;
    copy.localScale = original.localScale;
    copy.activeSelf_ = original.activeSelf_;
    reuseRemap_.addObject(&original, &copy);
    for (size_t i = 0; i < original.components_.size(); ++i) {
        const Component& from = *original.components_[i];
        Component& to = *copy.components_[i];
        from.type().assign(to, from);
        to.sequence_ = nextSequence_++; // the place a fresh copy's component would take
        reuseRemap_.addComponent(&from, &to);
        reusedScratch_.push_back(&to);
    }
    for (size_t i = 0; i < original.children_.size(); ++i) resetTree(*original.children_[i], *copy.children_[i]);
}

void Engine::placeTree(Object& object, Scene* scene, bool parentActive) {
    object.scene_ = scene;
    object.activeInHierarchy_ = object.activeSelf_ && parentActive;
    // Created callbacks as for a fresh copy: at the end of the build scope, active ones only.
    if (object.activeInHierarchy_) {
        // Queued directly rather than through registerComponent, because these components already
        // have a life and a sequence number. A build scope must be open to drain the queue.
        for (auto& c : object.components_) createdQueue_.push_back(c.get());
    }
    for (Object* child : object.children_) placeTree(*child, scene, object.activeInHierarchy_);
}

// Puts parked components back at the original's positions. For types A, B, C with B parked, the
// copy holds A, C: at index 1 C does not match, B is inserted there, and C then matches at index
// 2.
bool Engine::restoreParked(const Object& original, Object& copy) {
    if (!copy.parked_.empty()) {
        for (size_t i = 0; i < original.components_.size(); ++i) {
            const ComponentType* type = &original.components_[i]->type();
            if (i < copy.components_.size() && &copy.components_[i]->type() == type) continue;
            auto it = std::find_if(copy.parked_.begin(), copy.parked_.end(),
                                   [type](const auto& c) { return &c->type() == type; });
            if (it == copy.parked_.end()) return false;
            Component& c = **it;
            c.dead_ = false;
            c.created_ = false;
            c.started_ = false;
            copy.components_.insert(copy.components_.begin() + std::ptrdiff_t(i), std::move(*it));
            copy.parked_.erase(it);
        }
        // Something left over has no place in the original, so the copy cannot be made to match.
        // The copy may be partly restored when false is returned.
        if (!copy.parked_.empty()) return false;
    }
    if (original.children_.size() != copy.children_.size()) return false;
    for (size_t i = 0; i < original.children_.size(); ++i) {
        if (!restoreParked(*original.children_[i], *copy.children_[i])) return false;
    }
    return true;
}

bool Engine::reuse(const Object& original, Object& copy, Object* parent) {
    // Restoring comes first, as parked components would make the counts differ. False means this
    // copy cannot stand in for the original.
    if (!restoreParked(original, copy) || !sameShape(original, copy)) return false;
    BuildScope scope(*this);
    reuseRemap_.clear();
    reusedScratch_.clear();
    resetTree(original, copy);
    for (Component* c : reusedScratch_) c->visitRefs(reuseRemap_);
    reusedScratch_.clear();
    removeFromParentOrScene(copy);
    Scene* scene = parent ? parent->scene_ : (buildScene_ ? buildScene_ : &defaultScene());
    copy.parent_ = parent;
    if (parent) parent->children_.push_back(&copy);
    else scene->roots_.push_back(&copy);
    placeTree(copy, scene, parent ? parent->activeInHierarchy_ : true);
    return true;
}

void Engine::collectGraveyard() {
    // With nothing dead there is no pointer to clear out, and runFrame compacts the lists itself.
    if (objectGraveyard_.empty() && componentGraveyard_.empty() && parkedNow_.empty()) return;
    // Dead components have already cleared their active bits, so this drops their entries before
    // the memory goes.
    for (auto& list : lists_) {
        compact(list);
    }
    // Queued starts of dead components must go before their memory does.
    auto isDead = [](Component* c) { return c->dead_; };
    std::erase_if(startQueue_, [](Component* c) {
        if (!c->dead_) return false;
        c->startQueued_ = false; // a parked one may start again once reused
        return true;
    });
    std::erase_if(createdQueue_, isDead);
    // A parked component's life ends when a freed one's would: references read as gone.
    // Before the objects go: a parked component goes with its object.
    for (Component* c : parkedNow_) {
        LifeTable::release(c->life_);
        c->life_ = LifeTable::acquire();
    }
    parkedNow_.clear();
    componentGraveyard_.clear();
    objectGraveyard_.clear();
}

// With all set, every object is made due at once whatever its delay, and copies are destroyed
// instead of returning to their pools.
void Engine::flushDestroyed(bool all) {
    if (all) {
        for (auto& o : objects_) {
            if (!o->destroyQueued_) {
                o->destroyQueued_ = true;
                destroyQueue_.push_back(Ref<Object>(o.get()));
            }
            o->destroyAt_ = 0.0;
        }
    }
    // Callbacks may destroy more; keep going until nothing due is left.
    bool progress = true;
    while (progress) {
        progress = false;
        // Callbacks may append to the queue, so it is indexed. The entry is reset before the call
        // and swept after the loop.
        for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
            if (Component* c = componentDestroyQueue_[i].get()) {
                componentDestroyQueue_[i].reset();
                destroyComponentNow(*c);
                progress = true;
            }
        }
        std::erase_if(componentDestroyQueue_, [](const Ref<Component>& r) { return !r; });
        for (size_t i = 0; i < destroyQueue_.size(); ++i) {
            Object* o = destroyQueue_[i].get();
            if (!o || (!all && o->destroyAt_ > time_.time)) continue;
            // With both due at 2.0 the child waits for its parent's turn and its own entry then
            // reads null. With the parent due at 3.0 and the child at 2.0, the child goes first by
            // itself.
            if (o->parent_ && o->parent_->destroyQueued_ && o->parent_->destroyAt_ <= o->destroyAt_) {
                continue; // goes with its parent
            }
            destroyQueue_[i].reset();
            if (all || !recycle(*o)) destroyNow(*o);
            progress = true;
        }
        std::erase_if(destroyQueue_, [](const Ref<Object>& r) { return !r; });
        // Callbacks may have made new objects after the first sweep; they are queued for another
        // round.
        if (all && !objects_.empty() && destroyQueue_.empty()) {
            for (auto& o : objects_) destroyQueue_.push_back(Ref<Object>(o.get()));
            progress = true;
        }
        collectGraveyard();
    }
}

// --- frame loop ---

int Engine::addHook(Phase phase, std::function<void()> hook) {
    // Hooks are held by pointer, so one that is running stays in place when it adds another and
    // the vector grows.
    hooks_.push_back(std::make_unique<Hook>(Hook{nextHookId_, phase, std::move(hook)}));
    return nextHookId_++;
}

void Engine::removeHook(int id) {
    for (auto& h : hooks_) {
        if (h->id == id) h->removed = true;
    }
    // While hooks run, erasing would shift the indices and could delete the function being
    // executed, so the outermost runHooks does it.
    if (runningHooks_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void Engine::runHooks(Phase phase) {
    ++runningHooks_;
    const size_t count = hooks_.size(); // hooks added now run from the next phase on
    for (size_t i = 0; i < count; ++i) {
        Hook& h = *hooks_[i];
        if (h.phase == phase && !h.removed) h.fn();
    }
    if (--runningHooks_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void Engine::runFrame(double realDeltaSeconds) {
    // A long stall counts as kMaxFrameTime and a negative delta as zero, before scaling: 0.02 at
    // timeScale 0.5 gives deltaTime 0.01 and unscaledDeltaTime 0.02.
    double dt = std::clamp(realDeltaSeconds, 0.0, Time::kMaxFrameTime);
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    routines_.beginFrame(time_.frameCount);
    routines_.setClock(time_.time, time_.unscaledTime);

    // 1. The outside world.
    input_.beginFrame();
    runHooks(Phase::FrameBegin);

    // 2. Components due to start.
    runStarts();

    // 3. Physics steps on scaled time.
    physicsAccumulator_ += time_.deltaTime;
    constexpr double kEpsilon = 1e-9; // 1/60 s frames must not lose a step to rounding
    // The remainder carries over: with 2.4 steps gathered, two run and 0.4 waits for the next
    // frame. A step granted by the epsilon can leave the accumulator slightly below zero, which
    // the next frame makes up.
    while (physicsAccumulator_ + kEpsilon >= Time::kPhysicsStep) {
        physicsAccumulator_ -= Time::kPhysicsStep;
        time_.physicsTime += Time::kPhysicsStep;
        ++time_.physicsStepCount;
        time_.inPhysicsStep = true;
        walk(lists_[kPhysicsList], &Component::physicsStep);
        runHooks(Phase::AfterPhysicsStep);
        routines_.resumePhysicsStep();
        time_.inPhysicsStep = false;
    }

    // 4. Per-frame updates, then the routines waiting on frames and time.
    routines_.beginFramePhase();
    walk(lists_[kUpdateList], &Component::update);
    routines_.resumeFrame(time_.time, time_.unscaledTime);
    runHooks(Phase::AfterUpdate);

    // 5. Late updates.
    walk(lists_[kLateList], &Component::lateUpdate);

    // 6. Drawing.
    runHooks(Phase::Draw);

    // 7. End of frame.
    routines_.resumeEndOfFrame();

    // 8. Structural changes, all at this one point.
    flushDestroyed(false);
    bool sceneChange = scenes_.processRequests();
    // Compact before merging, or a component that joined and left again would be inserted for
    // nothing.
    for (auto& list : lists_) {
        compact(list);
        mergePending(list);
    }
    // Runs after the lists are settled, so the hooks see the new scene with the old entries gone.
    if (sceneChange) runHooks(Phase::SceneChanged);
}

// --- the app's end ---

void Engine::shutdown() {
    scenes_.requests_.clear(); // nothing loads any more
    while (!scenes_.scenes_.empty()) scenes_.unloadNow(*scenes_.scenes_.back());
    // Unloading covered the loaded scenes; this takes what lives outside them.
    flushDestroyed(true); // the kept objects, and whatever the destroyed callbacks made
}

// --- platform events ---

void Engine::sendAppFocus(bool hasFocus) {
    // Indexed because a callback may create objects and so reallocate the vector. Enabled
    // components are told even if onStarted has not run yet.
    for (size_t i = 0; i < objects_.size(); ++i) {
        Object& o = *objects_[i];
        for (size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            if ((c.type_->callbacks & kCallFocus) && c.effectiveEnabled_) c.onAppFocus(hasFocus);
        }
    }
}

void Engine::sendAppPause(bool paused) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        Object& o = *objects_[i];
        for (size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            if ((c.type_->callbacks & kCallPause) && c.effectiveEnabled_) c.onAppPause(paused);
        }
    }
}

void Engine::drawDebug(DebugDraw& draw) {
    // Iterators are held across the callbacks, so onDebugDraw must not create objects or add
    // components; queueing a destroy is fine.
    for (auto& o : objects_) {
        for (auto& c : o->components_) {
            if ((c->type_->callbacks & kCallDebugDraw) && c->effectiveEnabled_) c->onDebugDraw(draw);
        }
    }
}

void Engine::sendTrigger(Object& object, Collider& other, TriggerEvent event) {
    uint32_t bit = event == TriggerEvent::Begin ? kCallTriggerBegin
                   : event == TriggerEvent::Stay ? kCallTriggerStay
                                                 : kCallTriggerEnd;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Checked just before each call, so a component disabled by an earlier handler for the
        // same event is passed over. onStarted need not have run.
        if (!(c.type_->callbacks & bit) || !c.effectiveEnabled_) continue;
        switch (event) {
        case TriggerEvent::Begin: c.onTriggerBegin(other); break;
        case TriggerEvent::Stay: c.onTriggerStay(other); break;
        case TriggerEvent::End: c.onTriggerEnd(other); break;
        }
    }
}

} // namespace eng
