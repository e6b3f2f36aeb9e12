/*
 * Stores the wish before passing it on, so a device attached later still learns it.
 */
#include "engine/device/screen_sleep.h"

namespace eng {

void ScreenSleep::setKeepAwake(bool keepAwake) {
    keepAwake_ = keepAwake;
    if (device_) device_(keepAwake_);
}

void ScreenSleep::setDevice(std::function<void(bool keepAwake)> device) {
    device_ = std::move(device);
    if (device_) device_(keepAwake_);
}

} // namespace eng
