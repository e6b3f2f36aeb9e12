/*
 * Builds the shell's kept objects in a real engine and checks what they carry and what they leave
 * behind when the game ends. One test looks at the components under both debug settings. The other
 * ends the engine and then reads the reminder file that the desktop backend wrote.
 */
#include "game/shell/kept_shell_objects.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/device/desktop_notification_backend.h"
#include "engine/device/local_notifications.h"
#include "game/shell/crashes.h"
#include "game/shell/exception_handler.h"
#include "game/shell/framework_init.h"
#include "game/shell/game_push_notification.h"
#include "tests/common/temp_folder.h"

namespace game {
namespace {

class KeptShellObjectsTest : public ::testing::Test {};

TEST_F(KeptShellObjectsTest, RemindersAlwaysAndTheCrashListOnlyWhenDebugging) {
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "isDebug" : "not isDebug");
        // Set before the objects are created, because creation depends on it for the Crashes
        // component; the crash object and its ExceptionHandler exist either way.
        FrameworkInit::isDebug = debug;
        eng::Engine engine;
        engine.log().setConsole(nullptr);
        const KeptShellObjects made = createKeptShellObjects(engine);
        auto* push = made.reminders->getComponent<GamePushNotification>();
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(push->title, "Marble Journey");
        auto* handler = made.crashLog->getComponent<ExceptionHandler>();
        ASSERT_NE(handler, nullptr);
        EXPECT_FALSE(handler->listening()); // shipped switched off
        EXPECT_EQ(made.crashLog->getComponent<Crashes>() != nullptr, debug);
    }
}

TEST_F(KeptShellObjectsTest, QuittingLeavesTheRemindersRecordedOnTheDesktop) {
    eng::test::TempFolder folder;
    eng::ManualClock clock{eng::DateTime::fromParts(2026, 1, 5, 10)}; // a Monday
    eng::DesktopNotificationOptions options;
    options.scheduleFile = folder / "reminders.json";
    options.notifySend = (folder / "no-notify-send").string(); // this desktop cannot show them
    {
        // Closing this block destroys the engine, which is the quit under test: no leave event was
        // sent, so the reminders come from that end. The clock lives outside because it is still
        // read then.
        eng::Engine engine;
        engine.setClock(&clock);
        engine.log().setConsole(nullptr);
        eng::LocalNotifications::of(engine).setBackend(
            std::make_unique<eng::DesktopNotificationBackend>(options, engine.log(), &clock));
        createKeptShellObjects(engine);
    }
    const auto record = nlohmann::json::parse(eng::test::readBytes(options.scheduleFile));
    ASSERT_EQ(record["reminders"].size(), 5u);
    EXPECT_EQ(record["reminders"][0]["at"], "2026-01-06 19:00:00.000");
    // The Friday reminder has the highest id and comes last, although it fires on the 9th, before
    // ids 4 and 5.
    EXPECT_EQ(record["reminders"][4]["id"], 6);
}

} // namespace
} // namespace game
