// Local calendar time as ticks: 100 ns units since 0001-01-01 00:00 local time in the
// proleptic Gregorian calendar. Stored times are kept as the decimal text of the ticks.
//
//   DateTime t = DateTime::fromParts(2026, 12, 31, 23, 59);
//   int days = daysBetween(stored, clock.now());   // whole calendar days, < 0 if the clock went back
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct DateParts {
    int year = 1;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 1; // 0 = Sunday .. 6 = Saturday
};

struct DateTime {
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01 00:00

    int64_t ticks = 0; // 0 (0001-01-01 00:00) doubles as "never" in stored times

    // Throws std::out_of_range naming the field when a part is outside the calendar
    // (year 1..9999, a day that its month does not have, hour 24, ...).
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0);
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    DateParts parts() const;
    DateTime date() const; // the same calendar day at 00:00

    // Results outside year 1..9999 throw std::out_of_range. Rounded to the nearest tick.
    DateTime addSeconds(double seconds) const;
    DateTime addMinutes(double minutes) const;
    DateTime addHours(double hours) const;
    DateTime addDays(double days) const;

    std::string toTickText() const;
    // Accepts only the decimal digits of a tick count within the calendar; anything
    // else (signs, spaces, overflow, trailing text) is nullopt.
    static std::optional<DateTime> parseTickText(std::string_view text);

    // "YYYY-MM-DD HH:MM:SS.mmm", for logs and report lists.
    std::string toText() const;

    auto operator<=>(const DateTime&) const = default;
};

// Whole calendar days from the date of `earlier` to the date of `later`: 23:59 to 00:01
// of the next day is 1, and a `later` on an earlier day (a clock set back) is negative.
int daysBetween(DateTime earlier, DateTime later);

// Exact elapsed seconds, negative when `later` is before `earlier`.
double secondsBetween(DateTime earlier, DateTime later);

} // namespace eng
