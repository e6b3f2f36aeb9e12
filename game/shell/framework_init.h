// Start-up and the build switches every scene reads. For now: the demonstration switch
// that the chain's fixed colour sequence follows.
#pragma once

#include "engine/core/component.h"

namespace game {

class FrameworkInit : public eng::Component {
public:
    // Fixed colour sequences and ball counts for recording footage.
    static inline bool isVideoShowMode = false;

    // Tests: every static back to its value before start-up.
    static void resetStatics() { isVideoShowMode = false; }
};

} // namespace game
