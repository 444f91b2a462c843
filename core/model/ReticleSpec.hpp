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
// JSON form: {"id": integer, "tl": {"stringValue": text, "type": integer}, ...}. A cell member
// is present exactly when the cell holds something; a null cell reads as empty. Decoding fails
// as a whole only when "id" is missing or not an integer. A cell whose "type" is a kind this
// program does not know (written by another version) is kept as it came, every member: it
// shows and performs nothing and is written back unchanged until the cell is set. A malformed
// cell (not an object, no integer "type", or a known kind without a text "stringValue") is
// left out on its own. Other members of the set are ignored.
class ReticleSpec {
public:
    ReticleSpec() = default;
    explicit ReticleSpec(std::int64_t setId) : id(setId) {}

    std::int64_t id = 0;

    // Empty for a cell of a kind this program does not know.
    OptionalAction actionAt(Directional d) const { return cells_[indexOf(d)]; }
    // Replaces whatever the cell held, a cell of an unknown kind included.
    void setAction(Directional d, OptionalAction action) {
        cells_[indexOf(d)] = std::move(action);
        foreignCells_[indexOf(d)].reset();
    }

    // The Actions of the outer cells in `outerDirectionals` order, empty cells skipped.
    std::vector<Action> outerActions() const;
    // Whether an outer cell places the application: an app cell with its bundle identifier,
    // or any file cell when the application is the file manager.
    bool containsApp(const std::string& bundleId, const std::string& fileManagerId) const;

    // `skipped`, when given, receives the malformed cells that were left out.
    static std::optional<ReticleSpec> fromJson(const nlohmann::json& json,
                                               std::vector<Directional>* skipped = nullptr);
    // Nothing for text that is not JSON (including text that is not UTF-8).
    static std::optional<ReticleSpec> fromJsonText(const std::string& text,
                                                   std::vector<Directional>* skipped = nullptr);
    nlohmann::json toJson() const;
    // Compact JSON. Throws nlohmann::json::type_error when a text is not valid UTF-8.
    std::string toJsonText() const;

    bool operator==(const ReticleSpec&) const = default;

private:
    // False when the cell is malformed.
    bool readCell(Directional d, const nlohmann::json& cell);

    std::array<OptionalAction, allDirectionals.size()> cells_{};
    // The compact JSON of each cell of an unknown kind.
    std::array<std::optional<std::string>, allDirectionals.size()> foreignCells_{};
};

}  // namespace waypointer
