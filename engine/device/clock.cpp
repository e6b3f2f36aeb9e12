#include "engine/device/clock.h"

#include <algorithm>
#include <ctime>

namespace eng {

DateTime SystemClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    // A leap second shows as :60; the calendar has no place for it.
    return DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, std::min(local.tm_sec, 59),
                               static_cast<int>(ts.tv_nsec / 1'000'000));
}

double MonotonicClock::realSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

} // namespace eng
