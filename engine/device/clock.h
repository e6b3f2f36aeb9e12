// Where the game reads the time. Clock gives the local calendar time (injectable, so
// tests run on a fixed or stepped clock); RealTimeSource gives monotonic seconds for
// the frame loop, which never jump when the user changes the device clock.
#pragma once

#include <chrono>

#include "engine/device/date_time.h"

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// The device's local time (time zone and daylight saving applied), to the millisecond.
class SystemClock final : public Clock {
public:
    DateTime now() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime start = DateTime::fromParts(2026, 1, 1)) : now_(start) {}

    DateTime now() const override { return now_; }
    void set(DateTime t) { now_ = t; }
    void advanceSeconds(double seconds) { now_ = now_.addSeconds(seconds); }
    void advanceDays(double days) { now_ = now_.addDays(days); }

private:
    DateTime now_;
};

class RealTimeSource {
public:
    virtual ~RealTimeSource() = default;
    virtual double realSeconds() const = 0; // seconds since an arbitrary fixed start
};

// Seconds since construction on the steady clock.
class MonotonicClock final : public RealTimeSource {
public:
    double realSeconds() const override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ManualMonotonicClock final : public RealTimeSource {
public:
    double realSeconds() const override { return seconds_; }
    void advance(double seconds) { seconds_ += seconds; }

private:
    double seconds_ = 0.0;
};

} // namespace eng
