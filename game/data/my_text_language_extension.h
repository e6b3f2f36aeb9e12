// Switches a text between a Chinese and an English variant (labels that exist only in
// these two, such as the language switch itself): the Chinese one in Simplified Chinese,
// the English one in every other language. The language is applied on the first frame.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class MyTextLanguageExtension : public eng::Component {
public:
    std::string str_cn = "简体中文";
    std::string str_en = "English";
    bool isUpdate = true;   // set the text on the first frame
    bool isChinses = true;  // the variant the editor preview shows
    eng::Ref<eng::Text> t_text; // the text on the same object, found on the first frame

    // Shows getStr() on the text.
    void updateUI();
    // The variant for the interface language.
    const std::string& getStr() const;
    // Editor preview: flips isChinses and shows that variant.
    void changeLanguage();

    void onStarted() override;
    void visitRefs(eng::RefRemap& remap) override { remap(t_text); }
};

} // namespace game
