#include "engine/core/object_pool.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {

namespace {

const Component* notReusable(const Object& o) {
    for (const auto& c : o.components()) {
        if (!c->type().assign) return c.get();
    }
    for (const Object* child : o.children()) {
        if (const Component* c = notReusable(*child)) return c;
    }
    return nullptr;
}

} // namespace

ObjectPool* ObjectPool::attach(Object& original, int count) {
    Engine& engine = original.engine();
    if (const Component* c = notReusable(original)) {
        engine.error("template \"" + original.name + "\" gets no pool: its component " + c->type().name +
                     " cannot be reused");
        return nullptr;
    }
    Object* holder = original.scene() ? original.scene()->createObject("Pool " + original.name)
                                      : engine.createObject("Pool " + original.name);
    holder->setActive(false);
    auto* pool = holder->addComponent<ObjectPool>();
    pool->original_ = &original;
    original.copiesFrom_ = pool;
    pool->idle_.reserve(size_t(count));
    if (Scene* scene = holder->scene()) engine.addPooledCopies(*scene, size_t(count));
    for (int i = 0; i < count; ++i) pool->putBack(*pool->makeCopy(holder));
    return pool;
}

Object* ObjectPool::makeCopy(Object* parent) {
    Object* copy = engine().copyFresh(*original_, parent);
    copy->returnsTo_ = this;
    // Room for the components play may take off it (a shot ball's flight, at its root).
    copy->parked_.reserve(copy->components_.size());
    ++made_;
    return copy;
}

Object* ObjectPool::take(Object* parent) {
    Engine& e = engine();
    const Object& original = *original_;
    // Newest first: the copy given back last is the warmest in the cache.
    for (size_t i = idle_.size(); i-- > 0;) {
        Object* copy = idle_[i].get();
        if (!copy) {
            idle_.erase(idle_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (!e.reuseReady(*copy)) continue;
        idle_.erase(idle_.begin() + std::ptrdiff_t(i));
        if (e.reuse(original, *copy, parent)) return copy;
        // Its tree was changed while in play; it goes for good.
        copy->returnsTo_.reset();
        e.destroy(copy);
    }
    if (Scene* scene = object().scene()) e.addPooledCopies(*scene, 1);
    return makeCopy(parent);
}

} // namespace eng
