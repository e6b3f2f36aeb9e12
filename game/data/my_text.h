// A localised label: shows the text of its key in the interface language on the interface
// text of its object, and shows it again whenever the language changes (GameBean's
// updateText notice). A key the table lacks leaves the label's own text as it was.
//
//   auto* title = RectLayout::create(*panel, "Title")->object().addComponent<eng::Text>("Settings");
//   title->object().addComponent<MyText>()->key_language = "key_lobby_settings";
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "game/data/language.h"

namespace game {

class MyText : public eng::Component {
public:
    std::string key_language = "key_";
    Language language = Language::chinese; // the language the editor preview shows

    // Shows the text of key_language in the interface language.
    void refresh();
    // Editor preview: shows the text of key_language in `language`; a missing key is logged.
    void changeLanguage();

    // Shows the text and listens for language changes (once, however often it is enabled).
    void onEnabled() override;
    void onDestroyed() override;

private:
    eng::Text* label() const;
};

} // namespace game
