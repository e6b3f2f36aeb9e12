// The two-skin skeletal animation: Chinese skin for Simplified Chinese only, chosen on
// the first frame, looping "animation"; without a skeleton the extension removes itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_player.h"
#include "engine/core/engine.h"
#include "game/data/game_bean.h"
#include "game/data/my_spine_language_extension.h"

namespace game {
namespace {

// A title plate whose lettering differs per skin; "boxed" is the skin it was made with.
std::shared_ptr<const eng::SkeletonData> titlePlate() {
    // Parsed once and shared by the tests as const data. "boxed" fills both slots while "cn" and
    // "en" fill just the plate, so a ribbon still attached after the switch betrays a leftover of
    // the old skin. "idle" exists so that a test can start with an animation other than the
    // expected one.
    static const auto data = eng::SkeletonData::parse(R"({
        "name": "title",
        "bones": [{"name": "root"}],
        "slots": [{"name": "plate", "bone": "root", "attachment": "plate"},
                  {"name": "ribbon", "bone": "root", "attachment": "ribbon"}],
        "skins": {
            "boxed": {"plate": {"plate": {"image": "ui/plate_boxed", "width": 10, "height": 10}},
                      "ribbon": {"ribbon": {"image": "ui/ribbon_boxed", "width": 10, "height": 4}}},
            "cn": {"plate": {"plate": {"image": "ui/plate_cn", "width": 10, "height": 10}}},
            "en": {"plate": {"plate": {"image": "ui/plate_en", "width": 10, "height": 10}}}
        },
        "animations": {
            "animation": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 30}]}}},
            "idle": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}]}}}
        }
    })", "title.json");
    return data;
}

// GoogleTest builds a new fixture, and so a new engine, for each test. GameBean::gameLanguage is
// static and is not reset here, so a test whose result depends on the language must set it before
// the first frame.
class LanguageSpineExtensionTest : public testing::Test {
protected:

    eng::Engine engine;
};

TEST_F(LanguageSpineExtensionTest, ChineseSkinOnlyForSimplifiedChinese) {
    struct Case {
        Language language;
        const char* skin;
    };
    // Traditional Chinese (zhtw) is listed on purpose: it takes the "en" skin, since "cn" belongs
    // to Simplified Chinese alone.
    const Case cases[] = {{Language::chinese, "cn"}, {Language::english, "en"}, {Language::zhtw, "en"},
                          {Language::german, "en"},  {Language::turkish, "en"}};
    for (const Case& c : cases) {
        GameBean::gameLanguage = static_cast<int>(c.language);
        eng::Object* title = engine.createObject("title");
        auto* player = title->addComponent<eng::SkeletonPlayer>(titlePlate(), "boxed");
        // A different, non-looping animation is started first, so the name and the loop flag
        // checked below can only be right if the extension replaced it.
        player->tracks().setAnimation(0, "idle", false);
        title->addComponent<MySpineLanguageExtension>();
        // The choice is made during this frame, which is why the language, the player and the
        // extension are all in place before it runs.
        engine.runFrame(1.0 / 60);

        const auto& skeleton = player->skeleton();
        // This must be an ASSERT: the next line reads the name through the pointer, and a missing
        // skin would crash the test run instead of failing it.
        ASSERT_NE(skeleton.skin(), nullptr) << languageName(c.language);
        EXPECT_EQ(skeleton.skin()->name, c.skin) << languageName(c.language);
        EXPECT_EQ(player->tracks().currentName(0), "animation");
        EXPECT_TRUE(player->tracks().currentLoops(0));
        // Nothing of the skin it was made with is left.
        EXPECT_EQ(skeleton.slots()[size_t(skeleton.data().findSlot("ribbon"))].attachment, nullptr);
        engine.destroy(title);
        engine.runFrame(1.0 / 60);
    }
}

// The skin is picked once. After the first frame has chosen "cn", switching to English, sending
// the text update and running another frame must all leave it at "cn"; an extension that listened
// for the update would show "en" here.
TEST_F(LanguageSpineExtensionTest, ALaterLanguageChangeLeavesAStartedSkeletonAlone) {
    GameBean::gameLanguage = static_cast<int>(Language::chinese);
    eng::Object* title = engine.createObject("title");
    auto* player = title->addComponent<eng::SkeletonPlayer>(titlePlate(), "boxed");
    title->addComponent<MySpineLanguageExtension>();
    engine.runFrame(1.0 / 60);

    GameBean::gameLanguage = static_cast<int>(Language::english);
    GameBean::FuncUpdateTEXT();
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(player->skeleton().skin()->name, "cn");
}

// One frame is enough for the extension to find no SkeletonPlayer and go; afterwards the object no
// longer returns it from getComponent.
TEST_F(LanguageSpineExtensionTest, WithoutASkeletonItRemovesItself) {
    eng::Object* plain = engine.createObject("plain");
    plain->addComponent<MySpineLanguageExtension>();
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(plain->getComponent<MySpineLanguageExtension>(), nullptr);
}

} // namespace
} // namespace game
