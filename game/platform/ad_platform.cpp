#include "game/platform/ad_platform.h"

namespace game {

void ADPlatform::AutoShowInterstitial(std::string_view /*eventType*/) {}

} // namespace game
