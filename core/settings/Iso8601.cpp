/*
 * Converts between clock times and ISO 8601 text. Parsing moves a Cursor over the text field by
 * field, then checks the ranges, applies the zone offset and confirms that the clock can hold the
 * result. Formatting splits the time into day, time of day and fraction. Both directions work in
 * UTC, so an offset other than Z is accepted on reading but does not survive being written again.
 */
#include "settings/Iso8601.hpp"

#include <cstdint>
#include <cstdio>

namespace waypointer {

namespace {

using std::chrono::system_clock;

// Reads the text left to right; every step fails once one has failed.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    // Needs exactly digitCount digits: a month written "1-" fails at the dash. Digits read before
    // a failure stay consumed, so callers must stop there.
    bool number(int digitCount, int& result) {
        result = 0;
        for (int i = 0; i < digitCount; ++i) {
            if (!isDigitAt(position_)) {
                return false;
            }
            result = result * 10 + (text_[position_++] - '0');
        }
        return true;
    }

    // Moves on only when the character matches, so a caller can test for one character and then
    // try another at the same place.
    bool literal(char c) {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }

    // One or more digits after a decimal point; digits beyond nanoseconds are dropped.
    bool fraction(std::int64_t& nanoseconds) {
        nanoseconds = 0;
        int digits = 0;
        while (isDigitAt(position_)) {
            // Further digits are cut off, not rounded, but still consumed so that the zone can
            // follow.
            if (digits < 9) {
                nanoseconds = nanoseconds * 10 + (text_[position_] - '0');
            }
            ++digits;
            ++position_;
        }
        // Scales a short fraction up to nanoseconds: ".5" reads as 5 and eight multiplications
        // make it 500000000.
        for (int i = digits; i < 9; ++i) {
            nanoseconds *= 10;
        }
        return digits > 0;
    }

    bool atEnd() const { return position_ == text_.size(); }

private:
    bool isDigitAt(std::size_t index) const {
        return index < text_.size() && text_[index] >= '0' && text_[index] <= '9';
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

// The zone designator as seconds east of UTC.
std::optional<int> readOffsetSeconds(Cursor& cursor) {
    if (cursor.literal('Z')) {
        return 0;
    }
    int sign = 1;
    if (cursor.literal('-')) {
        sign = -1;
    } else if (!cursor.literal('+')) {
        return std::nullopt;
    }
    int hours = 0;
    int minutes = 0;
    if (!cursor.number(2, hours) || !cursor.literal(':') || !cursor.number(2, minutes) ||
        hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
    return sign * (hours * 3600 + minutes * 60);
}

bool fitsTheClock(std::chrono::seconds sinceEpoch) {
    using std::chrono::floor;
    using std::chrono::seconds;
    // One second of margin on each side leaves room for the fraction.
    const auto latest = floor<seconds>(system_clock::time_point::max().time_since_epoch());
    const auto earliest = floor<seconds>(system_clock::time_point::min().time_since_epoch());
    return sinceEpoch > earliest + seconds(1) && sinceEpoch < latest - seconds(1);
}

}  // namespace

std::string formatIso8601(system_clock::time_point time) {
    using namespace std::chrono;
    // Rounding down, not toward zero, keeps the remainders non-negative before 1970: half a second
    // before the epoch becomes 23:59:59 of the previous day plus 0.5 s.
    const auto wholeSeconds = floor<seconds>(time);
    const auto day = floor<days>(wholeSeconds);
    const year_month_day date{day};
    const hh_mm_ss clock{wholeSeconds - day};
    const auto nanosecondsPart = duration_cast<nanoseconds>(time - wholeSeconds).count();

    char buffer[48];
    int length = std::snprintf(
        buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()));
    std::string text(buffer, static_cast<std::size_t>(length));
    if (nanosecondsPart != 0) {
        std::snprintf(buffer, sizeof buffer, ".%09lld", static_cast<long long>(nanosecondsPart));
        std::string fraction(buffer);
        // Drops trailing zeros, so 120000000 ns is written as ".12". The non-zero test above
        // guarantees that a digit remains after the point.
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += fraction;
    }
    return text + "Z";
}

std::optional<system_clock::time_point> parseIso8601(std::string_view text) {
    using namespace std::chrono;
    Cursor cursor(text);
    int yearValue = 0, monthValue = 0, dayValue = 0, hour = 0, minute = 0, second = 0;
    // The chain stops at the first step that fails, so no later field is read from a misplaced
    // cursor.
    if (!cursor.number(4, yearValue) || !cursor.literal('-') || !cursor.number(2, monthValue) ||
        !cursor.literal('-') || !cursor.number(2, dayValue) || !cursor.literal('T') ||
        !cursor.number(2, hour) || !cursor.literal(':') || !cursor.number(2, minute) ||
        !cursor.literal(':') || !cursor.number(2, second)) {
        return std::nullopt;
    }
    std::int64_t nanosecondsPart = 0;
    // The fraction may be missing, but a point without a digit after it is an error.
    if (cursor.literal('.') && !cursor.fraction(nanosecondsPart)) {
        return std::nullopt;
    }
    const auto offset = readOffsetSeconds(cursor);
    const year_month_day date{year{yearValue}, month{static_cast<unsigned>(monthValue)},
                              day{static_cast<unsigned>(dayValue)}};
    // date.ok() rejects days the month lacks, such as 30 February. A second of 60 is refused too,
    // so leap seconds do not parse.
    if (!offset || !cursor.atEnd() || !date.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    // The offset is subtracted because it says how far local time is ahead of UTC: 10:00:00+02:00
    // becomes 08:00:00 UTC.
    const seconds sinceEpoch = sys_days{date}.time_since_epoch() + hours{hour} + minutes{minute} +
                               seconds{second} - seconds{*offset};
    if (!fitsTheClock(sinceEpoch)) {
        return std::nullopt;
    }
    return system_clock::time_point{
        duration_cast<system_clock::duration>(sinceEpoch + nanoseconds{nanosecondsPart})};
}

}  // namespace waypointer
