/*
 * Converts the configuration document between JSON text and Config. Reading goes through small
 * typed readers that throw InvalidDocument on a missing or mistyped member; fromJsonText catches
 * it, so callers get an empty optional instead. Writing mirrors the readers member by member, so a
 * member added on one side has to be added on the other. Times travel as a double of seconds from
 * referenceDate, rounded to microseconds in both directions, and documentTime applies the same
 * rounding to a time that is to be compared with one read back.
 */
#include "settings/Config.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace waypointer {

namespace {

using nlohmann::json;
using std::chrono::duration;
using std::chrono::microseconds;
using std::chrono::system_clock;

// 2001-01-01 00:00:00 UTC, the origin of the document's dates.
constexpr Config::TimePoint referenceDate{std::chrono::seconds{978307200}};
// The clock counts nanoseconds in 64 bits, about 292 years either side of 1970; dates within
// about 250 years of the origin fit.
constexpr double referenceLimitSeconds = 8.0e9;

// Carries no detail: fromJsonText turns it into an empty result, or into an unset basedOn.
struct InvalidDocument {};

// Returns a reference into the parsed document, which has to outlive it. A null member counts as
// found here; the typed reader applied to it then rejects it.
const json& member(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) {
        throw InvalidDocument{};
    }
    return *it;
}

std::string textValue(const json& value) {
    if (!value.is_string()) {
        throw InvalidDocument{};
    }
    return value.get<std::string>();
}

Config::TimePoint date(const json& value) {
    if (!value.is_number()) {
        throw InvalidDocument{};
    }
    const double sinceReference = value.get<double>();
    // Negated so that NaN, which compares false, fails too. The check has to come before the cast
    // to the clock's duration, where a distant date would overflow the 64-bit count.
    if (!(std::abs(sinceReference) < referenceLimitSeconds)) {
        throw InvalidDocument{};
    }
    const auto offset = std::chrono::round<microseconds>(duration<double>(sinceReference));
    return referenceDate + std::chrono::duration_cast<system_clock::duration>(offset);
}

// Counted in whole microseconds first: within the limit every count is exact in a double, so
// the number written is the one nearest the time and reads back as the same time. Counted in
// nanoseconds, times far from the reference lost their last microsecond on the way.
double secondsSinceReference(Config::TimePoint time) {
    // The limit of 8.0e9 seconds is 8.0e15 microseconds, below 2^53 (about 9.0e15), up to which a
    // double holds every whole number.
    return duration<double>(std::chrono::round<microseconds>(time - referenceDate)).count();
}

// A whole number in the 64-bit range; a number written with a fraction of zero counts.
std::int64_t integer(const json& value) {
    // Tested first because is_number_integer also accepts unsigned numbers: 2^63 would otherwise
    // be read as a negative value instead of failing.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw InvalidDocument{};
        }
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    // The largest 64-bit integer, 2^63 - 1, has no exact double, so the upper bound is 2^63
    // itself, excluded, while -2^63 is included. 25.0 gives 25; 25.5 and 1e19 fail.
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number == std::trunc(number) && number >= -limit && number < limit) {
            return static_cast<std::int64_t>(number);
        }
    }
    throw InvalidDocument{};
}

float singlePrecision(const json& value) {
    if (!value.is_number()) {
        throw InvalidDocument{};
    }
    const double number = value.get<double>();
    // Narrowing a number beyond the float range is undefined, so 1e39 fails the document; 0.1
    // passes and becomes the nearest float.
    if (std::abs(number) > std::numeric_limits<float>::max()) {
        throw InvalidDocument{};
    }
    return static_cast<float>(number);
}

double doublePrecision(const json& value) {
    if (!value.is_number()) {
        throw InvalidDocument{};
    }
    return value.get<double>();
}

bool boolean(const json& value) {
    if (!value.is_boolean()) {
        throw InvalidDocument{};
    }
    return value.get<bool>();
}

// A member that is missing or null is absent; any other value must have the member's type.
template <typename T, typename Read>
void readOptional(const json& object, const char* name, std::optional<T>& into, Read read) {
    const auto it = object.find(name);
    if (it != object.end() && !it->is_null()) {
        into = read(*it);
    }
}

CodableDefault codableDefault(const json& value) {
    if (!value.is_object()) {
        throw InvalidDocument{};
    }
    // Nothing here demands exactly one member: an empty object gives a value with every member
    // absent, and several members are all kept.
    CodableDefault transported;
    readOptional(value, "bool", transported.boolValue, boolean);
    readOptional(value, "int", transported.intValue, integer);
    readOptional(value, "float", transported.floatValue, singlePrecision);
    readOptional(value, "double", transported.doubleValue, doublePrecision);
    readOptional(value, "string", transported.stringValue, textValue);
    readOptional(value, "date", transported.dateValue, date);
    return transported;
}

// Absent members are left out rather than written as null. A float widens to double without loss,
// so it narrows back to the same float when read.
json codableDefaultJson(const CodableDefault& value) {
    json object = json::object();
    if (value.boolValue) {
        object["bool"] = *value.boolValue;
    }
    if (value.intValue) {
        object["int"] = *value.intValue;
    }
    if (value.floatValue) {
        object["float"] = *value.floatValue;
    }
    if (value.doubleValue) {
        object["double"] = *value.doubleValue;
    }
    if (value.stringValue) {
        object["string"] = *value.stringValue;
    }
    if (value.dateValue) {
        object["date"] = secondsSinceReference(*value.dateValue);
    }
    return object;
}

}  // namespace

std::optional<Config> Config::fromJsonText(const std::string& text) {
    // With exceptions off, malformed text yields a discarded value, which is not an object, so it
    // leaves by the same exit as valid JSON such as [1].
    const json document = json::parse(text, nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    try {
        Config config;
        config.bundleId = textValue(member(document, "bundleId"));
        config.version = textValue(member(document, "version"));
        config.timestamp = date(member(document, "timestamp"));
        const json& defaults = member(document, "defaults");
        if (!defaults.is_object()) {
            return std::nullopt;
        }
        for (const auto& [key, value] : defaults.items()) {
            config.defaults[key] = codableDefault(value);
        }
        if (const auto basedOn = document.find("basedOn"); basedOn != document.end()) {
            // The inner try keeps a bad basedOn from reaching the outer handler, which would drop
            // the whole document; only this field is cleared.
            try {
                config.basedOn = date(*basedOn);
            } catch (const InvalidDocument&) {
                config.basedOn.reset();
            }
        }
        return config;
    } catch (const InvalidDocument&) {
        return std::nullopt;
    }
}

std::string Config::toJsonText() const {
    json document = {{"bundleId", bundleId},
                     {"version", version},
                     {"timestamp", secondsSinceReference(timestamp)},
                     {"defaults", json::object()}};
    for (const auto& [key, value] : defaults) {
        document["defaults"][key] = codableDefaultJson(value);
    }
    if (basedOn) {
        document["basedOn"] = secondsSinceReference(*basedOn);
    }
    // The replace handler matters because the default one throws on text that is not UTF-8.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The reference date lies a whole number of seconds after the epoch, so rounding from the epoch
// lands on the same microseconds as secondsSinceReference. 12,345,678 ns becomes 12,346,000 ns.
Config::TimePoint Config::documentTime(TimePoint time) {
    return TimePoint(std::chrono::duration_cast<system_clock::duration>(
        std::chrono::round<microseconds>(time.time_since_epoch())));
}

}  // namespace waypointer
