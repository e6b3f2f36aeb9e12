// Texts and pictures that exist only in a Chinese and an English variant: Chinese for
// Simplified Chinese, English for every other language, chosen on the first frame; the
// component removes itself from an object without the text or image it switches.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/my_image_language_extension.h"
#include "game/data/my_text_language_extension.h"

namespace game {
namespace {

// Both components make their choice on the first frame, so the tests set the language and the
// component's fields before calling nextFrame. The language is a static that the fixture leaves
// alone, so tests that depend on it assign it themselves.
class LanguageTwoVariantTest : public testing::Test {
protected:

    void nextFrame() { engine.runFrame(1.0 / 60); }

    eng::Engine engine;
};

// The eight languages without Simplified Chinese. Traditional Chinese (zhtw) is among them and
// gets the English variant.
const Language kEveryOtherLanguage[] = {Language::english, Language::zhtw,    Language::french,
                                        Language::german,  Language::spanish, Language::turkish,
                                        Language::portuguese};

TEST_F(LanguageTwoVariantTest, TextShowsChineseOnlyForSimplifiedChinese) {
    GameBean::gameLanguage = static_cast<int>(Language::chinese);
    auto* cn = engine.createObject("cn")->addComponent<eng::Text>("editor");
    // No wording is set here, so the expected text is the component's built-in Chinese default.
    auto* cnSwitch = cn->object().addComponent<MyTextLanguageExtension>();
    nextFrame();
    EXPECT_EQ(cn->text, "简体中文");
    EXPECT_EQ(cnSwitch->getStr(), "简体中文");

    for (Language language : kEveryOtherLanguage) {
        GameBean::gameLanguage = static_cast<int>(language);
        auto* text = engine.createObject("other")->addComponent<eng::Text>("editor");
        auto* variant = text->object().addComponent<MyTextLanguageExtension>();
        // Replacing the built-in English wording shows that the field is what gets displayed, and
        // that it may still be changed between adding the component and the first frame.
        variant->str_en = "Language";
        nextFrame();
        EXPECT_EQ(text->text, "Language") << languageName(language);
        EXPECT_EQ(variant->getStr(), "Language");
    }
}

TEST_F(LanguageTwoVariantTest, TextKeepsItsWordingWhenNotAskedToUpdate) {
    auto* text = engine.createObject("label")->addComponent<eng::Text>("editor");
    auto* variant = text->object().addComponent<MyTextLanguageExtension>();
    // With isUpdate off, the first frame looks up the Text but leaves its wording alone.
    variant->isUpdate = false;
    nextFrame();
    EXPECT_EQ(text->text, "editor");
    EXPECT_EQ(variant->t_text.get(), text); // found all the same, for later updateUI calls
}

// Turning isUpdate off keeps the first frame from choosing a wording, so the flips alone decide
// what is shown. They start from the Chinese side: the first call gives English, the second
// returns to Chinese, whatever the game language is.
TEST_F(LanguageTwoVariantTest, TextPreviewFlipsBetweenTheVariants) {
    auto* text = engine.createObject("label")->addComponent<eng::Text>("editor");
    auto* variant = text->object().addComponent<MyTextLanguageExtension>();
    variant->isUpdate = false;
    // The frame has to come before changeLanguage, because it is when the component finds the Text
    // that the preview writes to.
    nextFrame();
    variant->changeLanguage();
    EXPECT_FALSE(variant->isChinses);
    EXPECT_EQ(text->text, "English");
    variant->changeLanguage();
    EXPECT_TRUE(variant->isChinses);
    EXPECT_EQ(text->text, "简体中文");
}

TEST_F(LanguageTwoVariantTest, ImageShowsThePictureOfTheLanguageAtItsOwnSize) {
    // The two pictures differ in width and height, so a rectangle that kept the size of the wrong
    // picture, or its old size, cannot pass the size check.
    const auto cnPicture = eng::Sprite::whole(eng::Texture::blank(120, 40, "title_cn"));
    const auto enPicture = eng::Sprite::whole(eng::Texture::blank(200, 48, "title_en"));
    struct Case {
        Language language;
        // Points at the local sprites above, which outlive the table of cases.
        const eng::Sprite* expected;
    };
    const Case cases[] = {{Language::chinese, &cnPicture}, {Language::german, &enPicture}, {Language::zhtw, &enPicture}};
    for (const Case& c : cases) {
        GameBean::gameLanguage = static_cast<int>(c.language);
        auto* image = engine.createObject("title")->addComponent<eng::Image>();
        auto* variant = image->object().addComponent<MyImageLanguageExtension>();
        variant->spx_cn = cnPicture;
        variant->spx_en = enPicture;
        nextFrame();
        EXPECT_EQ(image->sprite.texture, c.expected->texture) << languageName(c.language);
        // The size is taken from the expected sprite, not from the image, so texture and size are
        // checked separately: for German the rectangle must become 200 by 48, for Simplified
        // Chinese 120 by 40.
        const eng::Rect region = c.expected->pixelRegion();
        EXPECT_EQ(eng::RectLayout::of(image->object())->sizeDelta(), (eng::Vec2{region.width, region.height}));
    }
}

// A preview flip has to resize the rectangle as well as swap the picture, hence the 30 by 20 check
// after the first call.
TEST_F(LanguageTwoVariantTest, ImagePreviewFlipsBetweenThePictures) {
    auto* image = engine.createObject("title")->addComponent<eng::Image>();
    auto* variant = image->object().addComponent<MyImageLanguageExtension>();
    variant->spx_cn = eng::Sprite::whole(eng::Texture::blank(10, 10, "cn"));
    variant->spx_en = eng::Sprite::whole(eng::Texture::blank(30, 20, "en"));
    nextFrame();
    variant->changeLanguage();
    EXPECT_EQ(image->sprite.texture, variant->spx_en.texture);
    EXPECT_EQ(eng::RectLayout::of(image->object())->sizeDelta(), (eng::Vec2{30.f, 20.f}));
    variant->changeLanguage();
    EXPECT_EQ(image->sprite.texture, variant->spx_cn.texture);
}

// Both components sit on one object and leave during the same frame, so the removal of one must
// not keep the other from running its own check.
TEST_F(LanguageTwoVariantTest, WithoutTheirTargetTheyRemoveThemselves) {
    eng::Object* bare = engine.createObject("bare");
    bare->addComponent<MyTextLanguageExtension>();
    bare->addComponent<MyImageLanguageExtension>();
    nextFrame();
    EXPECT_EQ(bare->getComponent<MyTextLanguageExtension>(), nullptr);
    EXPECT_EQ(bare->getComponent<MyImageLanguageExtension>(), nullptr);
}

} // namespace
} // namespace game
