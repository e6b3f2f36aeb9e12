/*
 * Finds or makes the two objects that receive the SDK's answers. Each gets its receiver component
 * before it is kept across loads, and a repeated call changes nothing while both are in place.
 */
#include "game/platform/platform_objects.h"

#include <string>

#include "engine/core/engine.h"
#include "game/platform/google_play_save_control.h"
#include "game/platform/vorn_platform.h"

namespace game {

namespace {

template <class Receiver>
void ensureReceiver(eng::Engine& engine, std::string_view name) {
    eng::Object* object = engine.find(name);
    if (object && object->getComponent<Receiver>()) return;
    object = engine.createObject(std::string(name));
    object->addComponent<Receiver>();
    engine.keepAcrossLoads(object);
}

} // namespace

void createPlatformObjects(eng::Engine& engine) {
    ensureReceiver<VornPlatform>(engine, kVornPlatformObjectName);
    ensureReceiver<GooglePlaySaveControl>(engine, kGooglePlaySaveObjectName);
}

} // namespace game
