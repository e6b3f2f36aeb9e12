/*
 * Keeps an object's activity, hierarchy and transform consistent with its parent's. Local values
 * are stored, while world values are worked out on demand by walking up the parents, so moving a
 * parent needs no update of its children. Activity goes the other way: the combined state is
 * cached in each object and pushed down the tree when a flag or parent changes, with the engine
 * told about the components affected on the way.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"

namespace eng {

bool Object::isDestroying() const { return destroyQueued_ && destroyAt_ <= engine_->time().time; }

Object::Object(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(&engine) {
    life_ = LifeTable::acquire();
}

// From here on at the latest, every Ref to this object reads as empty.
Object::~Object() { LifeTable::release(life_); }

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // An object without a parent counts as being under an active one.
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // Children depend on this object only through this value, so when it is unchanged the whole
    // subtree can be skipped. Switching on a child of an inactive parent ends here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The reference stays good if a callback adds components: the vector may move its
        // pointers, but not the components they own.
        Component& c = *components_[i];
        if (now && !c.created_) {
            // While the engine's build depth is not zero, a component not yet created is left
            // alone here.
            if (engine_->buildDepth_ == 0) engine_->awaken(c);
        } else {
            engine_->refreshEnabled(c);
        }
        if (!now) engine_->routines().stopAll(c); // sequences end when their object goes inactive
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActiveInHierarchy(now);
}

void Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Walks up from the new parent; meeting this object would close a loop that every upward walk
    // would follow forever. Without asserts the call changes nothing.
    for (Object* p = newParent; p; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
        if (p == this) return;
    }
    // Read before the links change, since these values depend on the old parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();

    engine_->removeFromParentOrScene(*this);
    parent_ = newParent;
    // Detaching to no parent keeps the scene, and the object becomes one of its roots.
    Scene* newScene = newParent ? newParent->scene_ : scene_;
    if (newParent) newParent->children_.push_back(this);
    else if (newScene) newScene->roots_.push_back(this);
    if (newScene != scene_) {
        // The whole subtree moves to the new parent's scene.
        std::vector<Object*> stack{this};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            o->scene_ = newScene;
            for (Object* c : o->children_) stack.push_back(c);
        }
    }
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // An axis on which the parent's scale is 0 takes the world value as its local one.
        // Otherwise world 6 under parent 2 gives local 3.
        auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
        localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                      safeDiv(worldScale.z, parentScale.z)};
    }
    // Last, so callbacks it sets off find the new parent, scene and transform in place.
    refreshActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

Object* Object::findChild(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        // The first child of that name is taken without turning back: for "a/b" with two children
        // "a", the second is not tried when the first has no "b".
        for (Object* c : at->children_) {
            if (c->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path gives null, not the object itself.
    return at == this ? nullptr : const_cast<Object*>(at);
}

int Object::siblingIndex() const {
    // With neither parent nor scene the search runs over its own children, where it is not found,
    // and the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == this) return static_cast<int>(i);
    }
    return 0;
}

void Object::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    auto at = std::find(list.begin(), list.end(), this);
    if (at == list.end()) return; // not in a scene yet: nothing to order among
    const auto from = at - list.begin();
    const auto to = std::clamp<ptrdiff_t>(index, 0, ptrdiff_t(list.size()) - 1);
    // Rotating just the range between both places shifts the others by one. In A B C D, moving A
    // to 2 gives B C A D; moving D to 1 gives A D B C.
    if (from < to) std::rotate(at, at + 1, list.begin() + to + 1);
    else if (to < from) std::rotate(list.begin() + to, at, at + 1);
}

Affine2 Object::localToWorldMatrix() const {
    Affine2 local = Affine2::fromTRS(localPosition.xy(), localRotation, {localScale.x, localScale.y});
    // Recurses to the root, so the cost grows with depth.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Object::positionUnderParent() const {
    Vec2 p = parent_->localToWorldMatrix().apply(localPosition.xy());
    // The 2D matrix does not cover z: depths simply add up, untouched by the parent's scale.
    return {p, parent_->position().z + localPosition.z};
}

void Object::setPositionUnderParent(Vec3 world) {
    Vec2 p = parent_->localToWorldMatrix().inverse().apply(world.xy());
    localPosition = {p, world.z - parent_->position().z};
}

Vec3 Object::scaleUnderParent() const {
    Vec3 p = parent_->lossyScale();
    // Multiplied axis by axis up the chain; rotations between the levels are not taken into
    // account.
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

// Normalizing removes the scale's size but not its sign: a negative y scale flips the direction,
// and a y scale of 0 gives a zero vector.
Vec2 Object::up() const { return localToWorldMatrix().applyVector({0.f, 1.f}).normalized(); }

Vec2 Object::right() const { return localToWorldMatrix().applyVector({1.f, 0.f}).normalized(); }

Component* Object::attach(std::unique_ptr<Component> component, const ComponentType& type) {
    Component* raw = component.get();
    // Owner and type are set before the engine registers the component, so both are there for
    // whatever registration does with it.
    raw->object_ = this;
    raw->type_ = &type;
    components_.push_back(std::move(component));
    engine_->registerComponent(*raw);
    return raw;
}

} // namespace eng
