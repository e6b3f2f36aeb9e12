// The tutorial's keeper: the step the player has reached and whether the tutorial is
// running, kept in statics for every scene and stored under "guideIndex". Made with the
// start-up object, after FrameworkInit, it reads the stored step when created: only a
// fresh player (0) or one who stopped at step 1 starts the tutorial again.
#pragma once

#include "engine/core/component.h"

namespace game {

class GuideManange : public eng::Component {
public:
    static constexpr int kGuideDone = 100; // the tutorial is done or skipped

    static inline GuideManange* instance = nullptr;
    static inline int guideIndex = 0;   // the current step, 0 to 17, or kGuideDone
    static inline bool isDoGuide = false; // the tutorial is running

    void onCreated() override;
    void onDestroyed() override;

    // The stored step; a build without the tutorial, or any step after the first, counts
    // as done. Stores the result.
    static void readGuideSave();
    static void saveGuideData();

    // Tests: every static back to its value before start-up.
    static void resetStatics();
};

} // namespace game
