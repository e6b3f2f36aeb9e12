#include "engine/core/ref.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

void RefRemap::addObject(const Object* from, Object* to) { map_[from->lifeId().index].object = to; }

void RefRemap::addComponent(const Component* from, Component* to) { map_[from->lifeId().index].component = to; }

} // namespace eng
