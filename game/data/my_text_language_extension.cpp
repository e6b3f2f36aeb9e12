/*
 * Picks one of two fixed strings by the interface language and puts it on the object's text;
 * without a text the component removes itself.
 */
#include "game/data/my_text_language_extension.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/data/game_bean.h"

namespace game {

void MyTextLanguageExtension::onStarted() {
    t_text = object().getComponent<eng::Text>();
    if (!t_text) {
        engine().destroy(this);
        return;
    }
    // With isUpdate off the text keeps its own wording until updateUI or changeLanguage is called.
    if (isUpdate) updateUI();
}

const std::string& MyTextLanguageExtension::getStr() const {
    return GameBean::gameLanguage == static_cast<int>(Language::chinese) ? str_cn : str_en;
}

void MyTextLanguageExtension::updateUI() {
    if (eng::Text* text = t_text.get()) text->text = getStr();
}

void MyTextLanguageExtension::changeLanguage() {
    isChinses = !isChinses;
    if (eng::Text* text = t_text.get()) text->text = isChinses ? str_cn : str_en;
}

} // namespace game
