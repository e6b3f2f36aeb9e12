/*
 * Looks up key_language through LanguageMananger and puts the result on the object's text, when
 * the label is enabled and again on the updateText notice. A failed lookup throws before the
 * assignment, so the old text stays.
 */
#include "game/data/my_text.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"

namespace game {

eng::Text* MyText::label() const {
    eng::Text* text = object().getComponent<eng::Text>();
    if (!text) engine().error("'" + object().name + "' shows the localised text '" + key_language + "' but has no text");
    return text;
}

void MyText::refresh() {
    eng::Text* text = label();
    if (!text) return;
    try {
        text->text = LanguageMananger::getText(key_language);
    } catch (const LanguageKeyError&) {
        // A label without a translation keeps the text it was made with.
    }
}

void MyText::changeLanguage() {
    eng::Text* text = label();
    if (!text) return;
    try {
        text->text = LanguageMananger::getText(language, key_language);
    } catch (const LanguageKeyError& e) {
        engine().log().info(std::string("Error : Key is Wrong!\n") + e.what());
    }
}

void MyText::onEnabled() {
    refresh();
    // Unsubscribing first keeps a single subscription across repeated enabling. Disabling does not
    // end it, so a disabled label stays subscribed until it is destroyed.
    GameBean::updateText.unsubscribe(this, &MyText::refresh);
    GameBean::updateText.subscribe(this, &MyText::refresh);
}

void MyText::onDestroyed() { GameBean::updateText.unsubscribe(this, &MyText::refresh); }

} // namespace game
