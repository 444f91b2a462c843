#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace waypointer {

// One transported setting value, as carried by a configuration document. Each member is
// optional; a setting takes only the member of its own type.
struct CodableDefault {
    std::optional<bool> boolValue{};
    std::optional<std::int64_t> intValue{};
    std::optional<float> floatValue{};
    std::optional<double> doubleValue{};
    std::optional<std::string> stringValue{};
    std::optional<std::chrono::system_clock::time_point> dateValue{};

    bool operator==(const CodableDefault&) const = default;
};

}  // namespace waypointer
