// Switches a skeletal animation between its Chinese and English skins (pictures with
// lettering drawn in): the Chinese skin in Simplified Chinese, the English one in every
// other language. The language is applied on the first frame only.
#pragma once

#include <string>

#include "engine/anim/skeleton_player.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MySpineLanguageExtension : public eng::Component {
public:
    std::string skin_cn = "cn";
    std::string skin_en = "en";
    eng::Ref<eng::SkeletonPlayer> spineSG; // the skeleton on the same object, found on the first frame

    // Sets the skin of the current language, returns to the set-up pose and loops the
    // animation "animation" on track 0.
    void updateUI();

    void onStarted() override;
    void visitRefs(eng::RefRemap& remap) override { remap(spineSG); }
};

} // namespace game
