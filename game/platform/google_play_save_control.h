// Takes the native SDK's answers about the cloud save: a saved or loaded player state
// shows its short notice and lets the settings' cloud panel close; a failed load says so
// and leaves the panel open for another try.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/device/native_bridge.h"
#include "game/platform/platform_names.h"

namespace game {

class GooglePlaySaveControl : public eng::Component, public eng::NativeMessageReceiver {
public:
    // Raised when a save or load has gone through; the settings screen subscribes its
    // cloud panel's close while the panel is open.
    static inline eng::Notice<> cloudRequestDone;
    // Tests: the notice emptied.
    static void resetStatics();

    bool receiveNativeMessage(std::string_view method, const std::optional<std::string>& text) override;
    void OnSnapshotSaved();
    // An empty text restores nothing and still counts as loaded; a text the player state
    // rejects (logged by it) is reported as a failed load.
    void OnSnapshotLoaded(std::string_view cloudData);
    void OnSnapshotLoadedErr();
    void OnGoogleSignInCompleted();
};

} // namespace game
