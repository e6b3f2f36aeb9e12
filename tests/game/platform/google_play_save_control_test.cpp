// The cloud save's answers: a save or load that went through shows its notice and lets
// the cloud panel close; a failed or refused load says so and changes nothing.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/data/game_bean.h"
#include "game/platform/google_play_save_control.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

using test::NoticeBoard;

// Plays the cloud service's side of a save or load by sending its answers to the receiver object
// by name, then reads the effects on the player state, the notices and the log. The fixture counts
// how often cloudRequestDone fires, which stands for the cloud panel being allowed to close. A
// round trip feeds the text captured from the save back in as the loaded snapshot, while the
// parameterized cases send loads that must leave the state as it was.
class CloudSaveTest : public test::PlayerStateFixture {
protected:
    void SetUp() override {
        start();
        GooglePlaySaveControl::cloudRequestDone.subscribe(&panelClosed, [this] { ++panelClosed; });
    }
    // The text is optional because an answer with no text and one with an empty text are different
    // messages, and both are tested.
    void answer(const std::string& method, std::optional<std::string> text = std::nullopt) {
        sdk_.answer(kGooglePlaySaveObjectName, method, std::move(text));
    }

    test::SdkSetup sdk_{engine_};
    NoticeBoard notices{engine_};
    int panelClosed = 0;
};

TEST_F(CloudSaveTest, SavingThenLoadingOnTheSameDeviceKeepsTheStateAndShowsBothNotices) {
    VornPlatform::cloudSave(GameBean::getLocalSaveValue());
    ASSERT_EQ(sdk_.sdk->calls.size(), 1u);
    // The text handed to the SDK is kept and later returned as the loaded snapshot, so the test
    // needs no knowledge of its format.
    const std::string saved = std::get<std::string>(sdk_.sdk->calls[0].args.at(0));
    answer("OnSnapshotSaved");
    const int golds = GameBean::playerGolds;
    // The gold is changed after the save so the load has something to undo: G + 500 must go back
    // to G. Without this, a load that did nothing would pass.
    GameBean::playerGolds += 500;

    VornPlatform::cloudLoad();
    answer("OnSnapshotLoaded", saved);
    EXPECT_EQ(GameBean::playerGolds, golds);
    EXPECT_EQ(notices.shown(), (std::vector<std::string>{NoticeBoard::textOf("key_cloudSaveDone"),
                                                         NoticeBoard::textOf("key_cloudLoadDone")}));
    // The save and the load each fire the event once.
    EXPECT_EQ(panelClosed, 2);
    EXPECT_TRUE(sdk_.loggedContaining("云存档保存成功!"));
    EXPECT_TRUE(sdk_.loggedContaining("云存档读取成功!"));
}

struct LoadCase {
    const char* what;
    std::string method;
    std::optional<std::string> text;
    const char* noticeKey;
    // Empty or missing text still counts as a finished load and closes the panel; a failed load or
    // a damaged save leaves it open.
    bool panelCloses;
};
std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.what; }

class CloudLoadTest : public CloudSaveTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(CloudLoadTest, ALoadThatBringsNothingChangesNothing) {
    const LoadCase& c = GetParam();
    // The whole serialized state is compared, so a change to any saved value is noticed, not just
    // to the gold. The damaged save breaks off after a key, so this also covers a partly applied
    // load.
    const std::string before = GameBean::getLocalSaveValue();
    answer(c.method, c.text);
    EXPECT_EQ(GameBean::getLocalSaveValue(), before);
    EXPECT_EQ(notices.shown(), std::vector<std::string>{NoticeBoard::textOf(c.noticeKey)});
    EXPECT_EQ(panelClosed, c.panelCloses ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloudLoadTest,
    testing::Values(LoadCase{"the load failed", "OnSnapshotLoadedErr", std::nullopt, "key_cloudLoadErr", false},
                    LoadCase{"an empty save", "OnSnapshotLoaded", "", "key_cloudLoadDone", true},
                    LoadCase{"no text at all", "OnSnapshotLoaded", std::nullopt, "key_cloudLoadDone", true},
                    LoadCase{"a damaged save", "OnSnapshotLoaded", "{\"playerGolds\":", "key_cloudLoadErr", false}));

TEST_F(CloudSaveTest, TheSignInIsTakenAndShowsNothing) {
    answer("OnGoogleSignInCompleted");
    // Nothing undelivered means a receiver took the message, even though it has no visible effect.
    EXPECT_EQ(sdk_.bridge().undelivered(), 0);
    EXPECT_TRUE(notices.shown().empty());
    EXPECT_EQ(panelClosed, 0);
}

} // namespace
} // namespace game
