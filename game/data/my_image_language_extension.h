// Switches an interface image between a Chinese and an English picture (art with
// lettering drawn in): the Chinese one in Simplified Chinese, the English one in every
// other language, each at its own size. The language is applied on the first frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace game {

class MyImageLanguageExtension : public eng::Component {
public:
    eng::Sprite spx_cn;
    eng::Sprite spx_en;
    bool isChinses = true;        // the picture the editor preview shows
    eng::Ref<eng::Image> i_image; // the image on the same object, found on the first frame

    // Shows the picture of the interface language at its own size.
    void updateUI();
    // Editor preview: flips isChinses and shows that picture at its own size.
    void changeLanguage();

    void onStarted() override;
    void visitRefs(eng::RefRemap& remap) override { remap(i_image); }

private:
    void show(const eng::Sprite& picture);
};

} // namespace game
