/*
 * Finds the image on the object and shows the picture for the interface language; without an image
 * the component removes itself. Nothing here listens for language changes, so a later one needs
 * another updateUI call.
 */
#include "game/data/my_image_language_extension.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/data/game_bean.h"

namespace game {

void MyImageLanguageExtension::onStarted() {
    i_image = object().getComponent<eng::Image>();
    if (!i_image) {
        engine().destroy(this);
        return;
    }
    updateUI();
}

void MyImageLanguageExtension::updateUI() {
    show(GameBean::gameLanguage == static_cast<int>(Language::chinese) ? spx_cn : spx_en);
}

void MyImageLanguageExtension::changeLanguage() {
    isChinses = !isChinses;
    show(isChinses ? spx_cn : spx_en);
}

void MyImageLanguageExtension::show(const eng::Sprite& picture) {
    eng::Image* image = i_image.get();
    if (!image) return;
    // The picture goes in first, because the native size is that of the picture in place.
    image->sprite = picture;
    image->setNativeSize();
}

} // namespace game
