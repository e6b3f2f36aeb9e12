/*
 * Passes a component's requests on to its object and the engine, which do the work; engine() and
 * the routine calls need an object, while enabling works without one.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {

Component::~Component() { LifeTable::release(life_); }

Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Without an object only the flag is stored; isActiveAndEnabled() stays false until there is
    // one.
    if (object_) engine().refreshEnabled(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!object_->activeInHierarchy() || object_->isDestroying()) {
        engine().error("a routine cannot start on inactive or destroyed object \"" + object_->name + "\"");
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle& handle) {
    // An empty handle has no scheduler, and the reset below makes a second stop harmless.
    if (handle.scheduler_) handle.scheduler_->stop(handle.id_);
    handle = {};
}

void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

} // namespace eng
