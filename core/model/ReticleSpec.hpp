#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/Action.hpp"
#include "model/Directional.hpp"

namespace waypointer {

// One cell set: nine cells, each an Action or empty, with an identifier.
//
// JSON form: {"id": integer, "tl": {"stringValue": text, "type": 0..3}, ...}. A cell member is
// present exactly when the cell holds an Action; a null cell reads as empty. Decoding fails
// as a whole when "id" is missing or not an integer, or a cell lacks a member, has a
// non-text "stringValue" or a "type" that is not 0..3. Other members are ignored.
class ReticleSpec {
public:
    ReticleSpec() = default;
    explicit ReticleSpec(std::int64_t setId) : id(setId) {}

    std::int64_t id = 0;

    OptionalAction actionAt(Directional d) const { return cells_[indexOf(d)]; }
    void setAction(Directional d, OptionalAction action) { cells_[indexOf(d)] = std::move(action); }

    // The Actions of the outer cells in `outerDirectionals` order, empty cells skipped.
    std::vector<Action> outerActions() const;
    // Whether an outer cell places the application: an app cell with its bundle identifier,
    // or any file cell when the application is the file manager.
    bool containsApp(const std::string& bundleId, const std::string& fileManagerId) const;

    static std::optional<ReticleSpec> fromJson(const nlohmann::json& json);
    // Nothing for text that is not JSON (including text that is not UTF-8).
    static std::optional<ReticleSpec> fromJsonText(const std::string& text);
    nlohmann::json toJson() const;
    // Compact JSON. Throws nlohmann::json::type_error when a text is not valid UTF-8.
    std::string toJsonText() const;

    bool operator==(const ReticleSpec&) const = default;

private:
    std::array<OptionalAction, allDirectionals.size()> cells_{};
};

}  // namespace waypointer
