// A stock of copies of one template, made when a level is built, so what the level spawns
// on every shot or match allocates nothing. Once a template has a pool, instantiating it
// takes a copy from here; destroying the copy brings it back at the end of the frame, its
// life over as a destroyed object's is, and it is set back to the template's values when
// taken again. A pool that runs dry makes one more copy.
//
//   ObjectPool::attach(*burstTemplate, 32);              // while the level is built
//   Object* burst = engine.instantiate(*burstTemplate);  // as before: a reused copy
//   engine.destroy(burst);                               // back to the pool
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

class Object;

class ObjectPool : public Component {
public:
    // A pool of `count` copies of `original`, on a new inactive object of its scene.
    // Null, with an error naming the component, when a component of the template cannot
    // be reused: its copies are then made fresh as before.
    static ObjectPool* attach(Object& original, int count);

    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;

    // Copies waiting to be taken, and copies made in all (the first ones and the growth).
    size_t idleCount() const { return idle_.size(); }
    size_t madeCount() const { return made_; }

private:
    friend class Engine;
    Object* take(Object* parent);
    void putBack(Object& copy) { idle_.push_back(&copy); }
    Object* makeCopy(Object* parent);

    Ref<Object> original_;
    std::vector<Ref<Object>> idle_;
    size_t made_ = 0;
};

} // namespace eng
