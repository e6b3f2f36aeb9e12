// Localised labels: the text of their key in the interface language, refreshed at once for
// every label when the language changes, subscribed once however often they are enabled,
// and left as they were when the key is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/my_text.h"
#include "tests/game/data/language_test_assets.h"

namespace game {
namespace {

class LanguageMyTextTest : public test::LanguageAssetsTest {
protected:
    LanguageMyTextTest() {
        // Collects what the engine reports, so a case can check for an exact message or for
        // silence.
        engine.reportError = [this](const std::string& message) { errors.push_back(message); };
    }

    // A label object as a scene builder makes it: the text with its editor wording, then
    // the localisation on top, both created when the build ends.
    eng::Text* label(const std::string& key, const std::string& editorText = "editor text") {
        // Ends when the function returns. The key is set before that, so MyText already has it
        // when it is created, and callers can check the text without running a frame.
        eng::Engine::BuildScope build(engine);
        eng::Object* object = engine.createObject("label " + key);
        auto* text = object->addComponent<eng::Text>(editorText);
        object->addComponent<MyText>()->key_language = key;
        return text;
    }

    eng::Engine engine;
    std::vector<std::string> errors;
};

TEST_F(LanguageMyTextTest, ShowsItsKeyInTheInterfaceLanguage) {
    GameBean::gameLanguage = static_cast<int>(Language::german);
    EXPECT_EQ(label("key_play")->text, "Spielen");
    EXPECT_TRUE(errors.empty());
}

TEST_F(LanguageMyTextTest, ALanguageChangeRelabelsEveryLabelAtOnce) {
    GameBean::gameLanguage = static_cast<int>(Language::english);
    eng::Text* play = label("key_play");
    eng::Text* day = label("key_day");
    // Takes the labels past their first frame, so the change below reaches labels that are already
    // running.
    engine.runFrame(1.0 / 60);
    ASSERT_EQ(play->text, "Play");

    // What the settings screen does when German is chosen.
    GameBean::gameLanguage = static_cast<int>(Language::german);
    // The language has to be set before this call, because the labels look their texts up while it
    // runs. No frame follows: the new texts must be there when it returns.
    GameBean::FuncUpdateTEXT();
    EXPECT_EQ(play->text, "Spielen");
    EXPECT_EQ(day->text, "Tag ~");

    // A second change shows that the labels stay subscribed after being notified once.
    GameBean::gameLanguage = static_cast<int>(Language::zhtw);
    GameBean::FuncUpdateTEXT();
    EXPECT_EQ(play->text, "開始");
}

TEST_F(LanguageMyTextTest, AMissingKeyKeepsTheEditorTextQuietly) {
    eng::Text* text = label("key_notInTheTable", "Fallback");
    // The key is looked up twice, at creation and at the refresh below. Both leave the text alone,
    // and neither failure may reach reportError.
    EXPECT_EQ(text->text, "Fallback");
    GameBean::FuncUpdateTEXT();
    EXPECT_EQ(text->text, "Fallback");
    EXPECT_TRUE(errors.empty());
}

TEST_F(LanguageMyTextTest, EnablingAgainDoesNotSubscribeTwice) {
    eng::Text* text = label("key_play");
    auto* myText = text->object().getComponent<MyText>();
    EXPECT_EQ(GameBean::updateText.subscriberCount(), 1u);
    // Switches the label off and on both through its object and through the component. That is six
    // times in three rounds, so subscribing each time would bring the count to 7.
    for (int i = 0; i < 3; ++i) {
        text->object().setActive(false);
        text->object().setActive(true);
        myText->setEnabled(false);
        myText->setEnabled(true);
    }
    EXPECT_EQ(GameBean::updateText.subscriberCount(), 1u);

    engine.destroy(&text->object());
    // The subscription is checked after a frame, once the destruction has been carried out. The
    // text and myText pointers must not be used from here on.
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(GameBean::updateText.subscriberCount(), 0u);
    GameBean::FuncUpdateTEXT(); // nothing left to call into the destroyed label
}

TEST_F(LanguageMyTextTest, ALabelHiddenDuringTheChangeShowsTheNewLanguageWhenShownAgain) {
    GameBean::gameLanguage = static_cast<int>(Language::english);
    eng::Text* text = label("key_play");
    text->object().setActive(false);
    GameBean::gameLanguage = static_cast<int>(Language::spanish);
    // Sent while the label is hidden. The text is checked only once it is shown again, so it may
    // be refreshed at either moment.
    GameBean::FuncUpdateTEXT();
    text->object().setActive(true);
    EXPECT_EQ(text->text, "Jugar");
}

TEST_F(LanguageMyTextTest, CopiesOfATemplateRefreshOnTheirOwn) {
    GameBean::gameLanguage = static_cast<int>(Language::english);
    eng::Text* original = label("key_play");
    eng::Object* copy = engine.instantiate(original->object());
    auto* copied = copy->getComponent<eng::Text>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copy->getComponent<MyText>()->key_language, "key_play");
    // The copy carries the key over and adds a subscription of its own; without it, only the
    // original would change below.
    EXPECT_EQ(GameBean::updateText.subscriberCount(), 2u);

    GameBean::gameLanguage = static_cast<int>(Language::portuguese);
    GameBean::FuncUpdateTEXT();
    EXPECT_EQ(original->text, "Jogar");
    EXPECT_EQ(copied->text, "Jogar");
}

TEST_F(LanguageMyTextTest, EditorPreviewShowsItsOwnLanguageAndLogsAWrongKey) {
    GameBean::gameLanguage = static_cast<int>(Language::english);
    eng::Text* text = label("key_play");
    auto* myText = text->object().getComponent<MyText>();
    // changeLanguage() uses this member and not the player's language, so the label turns Turkish
    // while the game stays English.
    myText->language = Language::turkish;
    myText->changeLanguage();
    EXPECT_EQ(text->text, "Oyna");

    std::vector<std::string> logged;
    // The callback holds a reference to logged, so it is removed again before logged goes out of
    // scope.
    const int listener = engine.log().addListener(
        [&](eng::LogLevel, std::string_view message, std::string_view) { logged.emplace_back(message); });
    myText->key_language = "key_wrong";
    myText->changeLanguage();
    engine.log().removeListener(listener);
    // The wrong key leaves the last good text in place, and the failure appears as a single log
    // message of two lines.
    EXPECT_EQ(text->text, "Oyna");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "Error : Key is Wrong!\nno text for key 'key_wrong' in turkish");
}

TEST_F(LanguageMyTextTest, ALabelWithoutATextIsReported) {
    {
        // The inner braces end the build before the checks, because the missing text is reported
        // when the component is created.
        eng::Engine::BuildScope build(engine);
        engine.createObject("bare")->addComponent<MyText>()->key_language = "key_play";
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'bare' shows the localised text 'key_play' but has no text");
}

} // namespace
} // namespace game
