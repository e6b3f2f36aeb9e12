// The names the phone's native services SDK addresses: the Java class every call goes to,
// and the kept-across-loads scene objects its answers are sent to. Header only, so the
// desktop stand-in of the SDK can use them without the rest of the game.
#pragma once

#include <string_view>

namespace game {

inline constexpr std::string_view kVornJavaClass = "vorn.common.VornPlatform";
// Video, gift, purchase and offer results go here.
inline constexpr std::string_view kVornPlatformObjectName = "VornPlatform";
// Cloud-save results go here.
inline constexpr std::string_view kGooglePlaySaveObjectName = "GooglePlaySaveControl";

} // namespace game
