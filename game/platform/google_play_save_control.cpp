/*
 * Routes the SDK's cloud answers by method name to one handler each. Success shows a notice,
 * raises cloudRequestDone and writes a log line; failure shows a notice only, so whoever waits on
 * cloudRequestDone keeps waiting.
 */
#include "game/platform/google_play_save_control.h"

#include "engine/core/engine.h"
#include "game/data/game_bean.h"
#include "game/screens/tips_control.h"

namespace game {

namespace {

// Without a TipsControl on hand the notice is skipped, and the rest of the handler still runs.
void notice(const char* key) {
    if (TipsControl* tips = TipsControl::instance) tips->showCloudTips(key);
}

} // namespace

void GooglePlaySaveControl::resetStatics() { cloudRequestDone.clear(); }

// Returns false for a method name it does not know. A missing text counts as an empty one.
bool GooglePlaySaveControl::receiveNativeMessage(std::string_view method, const std::optional<std::string>& text) {
    if (method == "OnSnapshotSaved") OnSnapshotSaved();
    else if (method == "OnSnapshotLoaded") OnSnapshotLoaded(text.value_or(""));
    else if (method == "OnSnapshotLoadedErr") OnSnapshotLoadedErr();
    else if (method == "OnGoogleSignInCompleted") OnGoogleSignInCompleted();
    else return false;
    return true;
}

void GooglePlaySaveControl::OnSnapshotSaved() {
    notice("key_cloudSaveDone");
    cloudRequestDone.raise();
    engine().log().info("云存档保存成功!");
}

void GooglePlaySaveControl::OnSnapshotLoaded(std::string_view cloudData) {
    // The state is restored before anyone is told, so subscribers of cloudRequestDone already see
    // the loaded data.
    if (!GameBean::setCloudData(cloudData)) {
        OnSnapshotLoadedErr();
        return;
    }
    notice("key_cloudLoadDone");
    cloudRequestDone.raise();
    engine().log().info("云存档读取成功!");
}

void GooglePlaySaveControl::OnSnapshotLoadedErr() { notice("key_cloudLoadErr"); }

// The SDK signs the player in on its own; the game needs nothing from it.
void GooglePlaySaveControl::OnGoogleSignInCompleted() {}

} // namespace game
