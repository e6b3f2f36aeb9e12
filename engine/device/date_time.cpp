/*
 * Converts between a tick count and calendar fields by way of a day number. fromParts() checks
 * each field, turns the date into days and adds the time of day; parts() splits the ticks and runs
 * the same day arithmetic backwards. The add functions share one checked helper, so they round and
 * fail alike.
 */
#include "engine/device/date_time.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace eng {

namespace {

// Links the two day counts used here: ticks count from year 1, the civil functions from 1970.
// 719,162 days of ticks equal kUnixEpochTicks.
constexpr int64_t kDaysFromYear1ToUnixEpoch = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last. For 2026-01-01, y becomes 2025,
    // era 5, yoe 25, doy 306 and doe 9437, so the result is 5 * 146097 + 9437 - 719468 = 20454.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil(). Day 20454 gives doe 9437, yoe 25, doy 306 and mp 10. Months 10
// and 11 of the March-based year are January and February, which belong to the next calendar year,
// hence 2026-01-01.
void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Rounds down where C++ division rounds towards zero: one tick before the start is day -1, not day
// 0. It expects b to be positive.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void requireRange(const char* field, int value, int lo, int hi) {
    if (value < lo || value > hi) {
        throw std::out_of_range("DateTime::fromParts: " + std::string(field) + " " +
                                std::to_string(value) + " is outside " + std::to_string(lo) +
                                ".." + std::to_string(hi));
    }
}

DateTime addTicksChecked(int64_t ticks, double amount, double ticksPerUnit) {
    const double delta = std::round(amount * ticksPerUnit);
    // Checking the size of the step first keeps the conversion and the sum defined (and rejects NaN).
    const bool stepFits = std::fabs(delta) <= static_cast<double>(DateTime::kMaxTicks);
    // -1 marks a step that is too large, so the range check below catches both cases. Two values
    // of up to kMaxTicks add up to about 6.3e18, which int64_t still holds.
    const int64_t result = stepFits ? ticks + static_cast<int64_t>(delta) : -1;
    if (result < 0 || result > DateTime::kMaxTicks) {
        throw std::out_of_range("DateTime: adding " + std::to_string(amount) +
                                " leaves the calendar (ticks " + std::to_string(ticks) + ")");
    }
    return DateTime{result};
}

} // namespace

// 2000 is a leap year, 1900 is not.
bool DateTime::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1..12, as it indexes the table unchecked.
int DateTime::daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    requireRange("year", year, 1, 9999);
    // Must come before the day check, which calls daysInMonth() with this month.
    requireRange("month", month, 1, 12);
    requireRange("day", day, 1, daysInMonth(year, month));
    requireRange("hour", hour, 0, 23);
    requireRange("minute", minute, 0, 59);
    requireRange("second", second, 0, 59);
    requireRange("millisecond", millisecond, 0, 999);
    const int64_t days = daysFromCivil(year, month, day) + kDaysFromYear1ToUnixEpoch;
    return DateTime{days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                    second * kTicksPerSecond + millisecond * kTicksPerMillisecond};
}

DateParts DateTime::parts() const {
    const int64_t days = floorDiv(ticks, kTicksPerDay);
    int64_t rest = ticks - days * kTicksPerDay;
    DateParts p;
    civilFromDays(days - kDaysFromYear1ToUnixEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(rest / kTicksPerHour);
    rest %= kTicksPerHour;
    p.minute = static_cast<int>(rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    p.second = static_cast<int>(rest / kTicksPerSecond);
    rest %= kTicksPerSecond;
    p.millisecond = static_cast<int>(rest / kTicksPerMillisecond);
    // 0001-01-01 was a Monday.
    p.dayOfWeek = static_cast<int>((days % 7 + 7 + 1) % 7);
    return p;
}

DateTime DateTime::date() const {
    return DateTime{floorDiv(ticks, kTicksPerDay) * kTicksPerDay};
}

DateTime DateTime::addSeconds(double seconds) const {
    return addTicksChecked(ticks, seconds, static_cast<double>(kTicksPerSecond));
}

DateTime DateTime::addMinutes(double minutes) const {
    return addTicksChecked(ticks, minutes, static_cast<double>(kTicksPerMinute));
}

DateTime DateTime::addHours(double hours) const {
    return addTicksChecked(ticks, hours, static_cast<double>(kTicksPerHour));
}

DateTime DateTime::addDays(double days) const {
    return addTicksChecked(ticks, days, static_cast<double>(kTicksPerDay));
}

std::string DateTime::toTickText() const {
    return std::to_string(ticks);
}

std::optional<DateTime> DateTime::parseTickText(std::string_view text) {
    // from_chars() would accept a leading minus, so the first character is checked here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr short of the end means trailing text, as in "12x".
    if (ec != std::errc() || ptr != end || value > kMaxTicks) return std::nullopt;
    return DateTime{value};
}

std::string DateTime::toText() const {
    const DateParts p = parts();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.millisecond);
    return buf;
}

int daysBetween(DateTime earlier, DateTime later) {
    // Both sides are cut to midnight first, so the difference is a whole number of days.
    return static_cast<int>((later.date().ticks - earlier.date().ticks) / DateTime::kTicksPerDay);
}

double secondsBetween(DateTime earlier, DateTime later) {
    // Subtracting as integers keeps this exact for usual spans; present-day tick counts, around
    // 6.4e17, are too large for a double to hold each one.
    return static_cast<double>(later.ticks - earlier.ticks) /
           static_cast<double>(DateTime::kTicksPerSecond);
}

} // namespace eng
