/*
 * Pins down DateTime as a count of 100-nanosecond ticks from midnight on 1 January of year 1.
 * Tests build values from calendar parts or raw ticks and compare the resulting ticks, parts or
 * text with fixed numbers, and one walks the whole calendar day by day. The arithmetic has to
 * throw at both ends of the range, and the differences between two values carry a sign. The tests
 * share no state, so they can run in any order.
 */
#include "engine/device/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace eng {
namespace {

// Plain integers without any check, so the same struct can carry valid dates for the round trip
// and impossible ones for the rejection test.
struct PartsCase {
    int year, month, day, hour, minute, second, millisecond;
};

TEST(DateTime, PartsRoundTripThroughTicks) {
    // The rows sit on the edges of the leap year rule: 1600 and 2000 have a 29 February because
    // 400 divides them, while 1900 goes from 28 February to 1 March. The first and last rows are
    // the ends of the calendar.
    const PartsCase cases[] = {
        {1, 1, 1, 0, 0, 0, 0},          {4, 2, 29, 6, 7, 8, 9},        {1600, 2, 29, 0, 0, 0, 0},
        {1900, 2, 28, 23, 59, 59, 999}, {1900, 3, 1, 0, 0, 0, 0},      {1970, 1, 1, 0, 0, 0, 0},
        {2000, 2, 29, 12, 30, 15, 250}, {2024, 2, 29, 23, 59, 59, 999}, {2026, 12, 31, 23, 59, 59, 999},
        {2100, 3, 1, 0, 0, 0, 1},       {9999, 12, 31, 23, 59, 59, 999},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour
                                        << ":" << c.minute << ":" << c.second << "." << c.millisecond);
        const DateTime t = DateTime::fromParts(c.year, c.month, c.day, c.hour, c.minute, c.second,
                                               c.millisecond);
        const DateParts p = t.parts();
        EXPECT_EQ(p.year, c.year);
        EXPECT_EQ(p.month, c.month);
        EXPECT_EQ(p.day, c.day);
        EXPECT_EQ(p.hour, c.hour);
        EXPECT_EQ(p.minute, c.minute);
        EXPECT_EQ(p.second, c.second);
        EXPECT_EQ(p.millisecond, c.millisecond);
    }
}

TEST(DateTime, KnownTickValuesAndWeekdays) {
    // Values from an independent proleptic Gregorian implementation; weekday 0 = Sunday.
    struct Case {
        DateTime t;
        int64_t ticks;
        int dayOfWeek;
    };
    // Ticks can be checked by hand: 1 March of year 1 is 31 + 28 = 59 days after tick 0, and 59 *
    // 864'000'000'000 = 50'976'000'000'000. Its weekday follows too: day 0 is a Monday (1), and (1
    // + 59) % 7 = 4, a Thursday.
    const Case cases[] = {
        {DateTime::fromParts(1, 1, 1), 0, 1},
        {DateTime::fromParts(1, 3, 1), 50'976'000'000'000, 4},
        {DateTime::fromParts(1970, 1, 1), 621'355'968'000'000'000, 4},
        {DateTime::fromParts(2000, 1, 1), 630'822'816'000'000'000, 6},
        {DateTime::fromParts(2024, 2, 29, 12), 638'448'048'000'000'000, 4},
        {DateTime::fromParts(2026, 12, 31, 23, 59, 59, 999), 639'343'583'999'990'000, 4},
        {DateTime::fromParts(9999, 12, 31, 23, 59, 59, 999), 3'155'378'975'999'990'000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(c.t.ticks, c.ticks);
        EXPECT_EQ(c.t.parts().dayOfWeek, c.dayOfWeek);
    }
    // Ties the named constant to the same value as the 1970 row, so the two cannot drift apart.
    EXPECT_EQ(DateTime::fromParts(1970, 1, 1).ticks, DateTime::kUnixEpochTicks);
}

TEST(DateTime, EveryDayOfTheCalendarMapsBackToItself) {
    // Ticks -> parts -> ticks is the identity on every day from year 1 to 9999, the
    // parts move on by exactly one day, and the weekday cycles.
    const int64_t lastDay = DateTime::kMaxTicks / DateTime::kTicksPerDay;
    DateParts previous = DateTime{0}.parts();
    for (int64_t d = 1; d <= lastDay; ++d) {
        // Five hours past midnight shows that the time of day survives as well. It has to be a
        // whole number of hours, since only p.hour is passed back to fromParts.
        const DateTime t{d * DateTime::kTicksPerDay + 5 * DateTime::kTicksPerHour};
        const DateParts p = t.parts();
        // ASSERT stops at the first bad day; EXPECT could report millions of failures after one
        // mistake.
        ASSERT_EQ(DateTime::fromParts(p.year, p.month, p.day, p.hour).ticks, t.ticks) << "day " << d;
        ASSERT_EQ(p.dayOfWeek, (previous.dayOfWeek + 1) % 7) << "day " << d;
        const bool nextInMonth = p.year == previous.year && p.month == previous.month && p.day == previous.day + 1;
        // A new month may only start after the last day of the old one: 2024-02-29 may be followed
        // by 2024-03-01 because daysInMonth(2024, 2) is 29. From December the month falls back to
        // 1 and the year has to go up by one.
        const bool nextMonth = p.day == 1 && previous.day == DateTime::daysInMonth(previous.year, previous.month) &&
                               (p.month == previous.month + 1 || (p.month == 1 && previous.month == 12 &&
                                                                  p.year == previous.year + 1));
        ASSERT_TRUE(nextInMonth || nextMonth) << "day " << d;
        previous = p;
    }
    EXPECT_EQ(previous.year, 9999);
}

TEST(DateTime, DateDropsTheTimeOfDay) {
    const DateTime t = DateTime::fromParts(2026, 5, 17, 23, 59, 59, 999);
    EXPECT_EQ(t.date(), DateTime::fromParts(2026, 5, 17));
    // Cutting off the time a second time must change nothing.
    EXPECT_EQ(t.date().date(), t.date());
}

TEST(DateTime, FromPartsRejectsDatesOutsideTheCalendar) {
    // Each row breaks a single field and keeps the others valid, so no other check can hide a
    // missing one. The upper limits of the time fields are exclusive: hour 24, minute 60, second
    // 60 and millisecond 1000 are all refused, and so there is no room for a leap second.
    const PartsCase bad[] = {
        {0, 1, 1, 0, 0, 0, 0},       {10000, 1, 1, 0, 0, 0, 0},  {2024, 0, 1, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0},   {2024, 1, 0, 0, 0, 0, 0},   {2023, 2, 29, 0, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0, 0},   {2024, 2, 30, 0, 0, 0, 0},  {2024, 4, 31, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0, 0},   {2024, 1, 1, -1, 0, 0, 0},  {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0},   {2024, 1, 1, 0, 0, 0, 1000},
    };
    for (const PartsCase& c : bad) {
        EXPECT_THROW(DateTime::fromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond),
                     std::out_of_range)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second << "." << c.millisecond;
    }
}

TEST(DateTime, AddingCrossesMonthAndYearEnds) {
    // Thirty seconds before midnight, so even the smallest step below carries through minute,
    // hour, day, month and year at once.
    const DateTime newYearsEve = DateTime::fromParts(2025, 12, 31, 23, 59, 30);
    EXPECT_EQ(newYearsEve.addSeconds(30), DateTime::fromParts(2026, 1, 1));
    EXPECT_EQ(newYearsEve.addSeconds(30.5), DateTime::fromParts(2026, 1, 1, 0, 0, 0, 500));
    EXPECT_EQ(newYearsEve.addMinutes(5), DateTime::fromParts(2026, 1, 1, 0, 4, 30));
    EXPECT_EQ(newYearsEve.addHours(6), DateTime::fromParts(2026, 1, 1, 5, 59, 30));
    EXPECT_EQ(DateTime::fromParts(2024, 2, 28).addDays(1), DateTime::fromParts(2024, 2, 29));
    EXPECT_EQ(DateTime::fromParts(2023, 2, 28).addDays(1), DateTime::fromParts(2023, 3, 1));
    EXPECT_EQ(DateTime::fromParts(2026, 3, 1).addDays(-1), DateTime::fromParts(2026, 2, 28));
    // The smallest step is one tick, 1e-7 seconds. Rounding the argument to milliseconds would
    // lose it and give 0.
    EXPECT_EQ(DateTime{0}.addSeconds(1e-7).ticks, 1);
}

TEST(DateTime, AddingPastEitherEndThrows) {
    const DateTime last{DateTime::kMaxTicks};
    EXPECT_THROW(DateTime{0}.addSeconds(-1), std::out_of_range);
    EXPECT_THROW(last.addSeconds(1e-7), std::out_of_range);
    // The product is far beyond int64_t, and converting such a double to an integer is undefined,
    // so the range has to be checked before the conversion.
    EXPECT_THROW(last.addDays(1e300), std::out_of_range);
    // NaN compares false with everything, so a check that only asks "too small or too large?"
    // would let it through.
    EXPECT_THROW(DateTime{0}.addMinutes(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
    // Has to be exact to the tick. Values near 3.2e18 are beyond the 2^53 up to which a double
    // holds every integer, so adding in floating point would lose the last digits.
    EXPECT_EQ(last.addDays(-1).addDays(1), last);
}

TEST(DateTime, DaysBetweenCountsCalendarDays) {
    struct Case {
        const char* what;
        DateTime earlier, later;
        int days;
    };
    // What counts is the number of midnights crossed, not the hours gone by: two minutes across
    // midnight are 1 day, while 47 hours 59 minutes from midnight are also just 1. Going back 12
    // hours within a day is 0, and going back over midnight is -1. The decades row is 26 * 365 =
    // 9490 plus 7 leap days, 9497.
    const Case cases[] = {
        {"across midnight", DateTime::fromParts(2026, 3, 9, 23, 59), DateTime::fromParts(2026, 3, 10, 0, 1), 1},
        {"same day", DateTime::fromParts(2026, 3, 9), DateTime::fromParts(2026, 3, 9, 23, 59, 59, 999), 0},
        {"same instant", DateTime::fromParts(2026, 3, 9, 12), DateTime::fromParts(2026, 3, 9, 12), 0},
        {"almost two days", DateTime::fromParts(2026, 3, 9, 0, 0), DateTime::fromParts(2026, 3, 10, 23, 59), 1},
        {"clock set back", DateTime::fromParts(2026, 3, 10, 0, 1), DateTime::fromParts(2026, 3, 9, 23, 59), -1},
        {"clock set back, same day", DateTime::fromParts(2026, 3, 9, 18), DateTime::fromParts(2026, 3, 9, 6), 0},
        {"month end", DateTime::fromParts(2026, 1, 31, 22), DateTime::fromParts(2026, 2, 1, 1), 1},
        {"year end", DateTime::fromParts(2025, 12, 31, 23, 59), DateTime::fromParts(2026, 1, 1), 1},
        {"leap February", DateTime::fromParts(2024, 2, 28), DateTime::fromParts(2024, 3, 1), 2},
        {"plain February", DateTime::fromParts(2023, 2, 28), DateTime::fromParts(2023, 3, 1), 1},
        {"decades", DateTime::fromParts(2000, 1, 1, 8), DateTime::fromParts(2026, 1, 1, 7), 9497},
        {"never to now", DateTime{0}, DateTime::fromParts(1, 1, 31), 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daysBetween(c.earlier, c.later), c.days) << c.what;
    }
}

TEST(DateTime, SecondsBetweenIsSigned) {
    const DateTime a = DateTime::fromParts(2026, 1, 1, 10);
    EXPECT_DOUBLE_EQ(secondsBetween(a, a.addMinutes(90)), 5400.0);
    // The first argument is the start, so an end that lies a quarter of a second before it gives a
    // negative result.
    EXPECT_DOUBLE_EQ(secondsBetween(a.addSeconds(0.25), a), -0.25);
}

TEST(DateTime, TickTextRoundTrips) {
    // Both ends of the range, and tick 1, which would be lost if the text went by way of
    // milliseconds.
    const DateTime values[] = {DateTime{0}, DateTime::fromParts(2026, 12, 31, 23, 59, 59, 999),
                               DateTime{DateTime::kMaxTicks}, DateTime{1}};
    for (const DateTime& t : values) {
        EXPECT_EQ(DateTime::parseTickText(t.toTickText()), t) << t.ticks;
    }
    EXPECT_EQ(DateTime::fromParts(2000, 1, 1).toTickText(), "630822816000000000");
    EXPECT_EQ(DateTime::parseTickText("0"), DateTime{0});
}

TEST(DateTime, TickTextRejectsAnythingButDigitsInRange) {
    // The whole text has to be digits; a parser that stops at the first odd character would read
    // "12a" as 12. The twenty nines overflow int64_t, whereas the last entry fits into it and is
    // refused only by the calendar's own limit.
    const char* bad[] = {"",     " 1",   "1 ",    "-1",  "+1",  "12a", "abc", "1.5",
                         "1e10", "0x10", "\t0",   "99999999999999999999",
                         "3155378976000000000" /* one past the last tick */};
    for (const char* text : bad) {
        EXPECT_EQ(DateTime::parseTickText(text), std::nullopt) << "'" << text << "'";
    }
}

TEST(DateTime, ToTextShowsLocalPartsToTheMillisecond) {
    // Each field is padded with zeros to a fixed width: 42 milliseconds become ".042", not ".42",
    // and year 1 becomes "0001".
    EXPECT_EQ(DateTime::fromParts(2026, 3, 9, 7, 5, 3, 42).toText(), "2026-03-09 07:05:03.042");
    EXPECT_EQ(DateTime{0}.toText(), "0001-01-01 00:00:00.000");
}

} // namespace
} // namespace eng
