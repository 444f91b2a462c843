#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "settings/CodableDefault.hpp"

namespace waypointer {

// The configuration document that carries the synced settings between machines.
//
// JSON form: {"bundleId": text, "version": text, "timestamp": seconds since 2001-01-01 UTC,
// "defaults": {settings key: {"bool"|"int"|"float"|"double"|"string"|"date": value}},
// "basedOn": seconds since 2001-01-01 UTC}. The first four members are required; "basedOn" may
// be absent, and is ignored where it is not a date; other members are ignored. A document decodes
// only as a whole: a missing member or a value of the wrong type anywhere fails it. Null counts as
// absent for the members of a transported value, and fails anywhere else.
struct Config {
    using TimePoint = std::chrono::system_clock::time_point;

    std::string bundleId;
    std::string version;
    // When the document was written, to the microsecond: that is as fine as its number of
    // seconds holds, so a written timestamp reads back equal.
    TimePoint timestamp{};
    std::map<std::string, CodableDefault> defaults;
    // The timestamp of the document the writer last held before it wrote this one: what the
    // writer's changes were made on. Documents of other versions may not carry it.
    std::optional<TimePoint> basedOn;

    static std::optional<Config> fromJsonText(const std::string& text);
    // Compact JSON; texts that are not UTF-8 are written with replacement characters.
    std::string toJsonText() const;

    // The time as a document holds it: rounded to the microsecond.
    static TimePoint documentTime(TimePoint time);

    bool operator==(const Config&) const = default;
};

}  // namespace waypointer
