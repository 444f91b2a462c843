/*
 * Converts a cell set to and from JSON and answers questions about its outer cells. Reading goes
 * from text to parsed JSON to a set, and a failure at any stage yields nothing, not a partly
 * filled set. Reading and writing both take the member names from nameOf, so changing a name there
 * would make cells saved under the old one read as empty.
 */
#include "model/ReticleSpec.hpp"

#include <nlohmann/json.hpp>

#include "foundation/JsonInteger.hpp"

namespace waypointer {

namespace {

// A cell member: nothing when it is malformed; an empty cell for null.
std::optional<OptionalAction> actionFromJson(const nlohmann::json& json) {
    if (json.is_null()) {
        // An outer optional that is present around an empty Action; std::nullopt here would mean
        // malformed and reject the whole set.
        return OptionalAction{};
    }
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto stringValue = json.find("stringValue");
    const auto type = json.find("type");
    if (stringValue == json.end() || !stringValue->is_string() || type == json.end()) {
        return std::nullopt;
    }
    const auto rawType = jsonInt64(*type);
    // Text in place of a number and a number such as 4 both end up as no type.
    const auto actionType = rawType ? actionTypeFromRaw(*rawType) : std::nullopt;
    if (!actionType) {
        return std::nullopt;
    }
    return OptionalAction{Action{stringValue->get<std::string>(), *actionType}};
}

nlohmann::json actionToJson(const Action& action) {
    return {{"stringValue", action.stringValue}, {"type", static_cast<int>(action.type)}};
}

}  // namespace

std::vector<Action> ReticleSpec::outerActions() const {
    std::vector<Action> actions;
    for (Directional d : outerDirectionals) {
        if (const auto& action = cells_[indexOf(d)]) {
            actions.push_back(*action);
        }
    }
    return actions;
}

bool ReticleSpec::containsApp(const std::string& bundleId, const std::string& fileManagerId) const {
    // An empty fileManagerId means none is known; without this check an empty bundleId would match
    // it and every file cell would count.
    const bool isFileManager = !fileManagerId.empty() && bundleId == fileManagerId;
    for (const Action& action : outerActions()) {
        if (action.type == ActionType::app && action.stringValue == bundleId) {
            return true;
        }
        if (action.type == ActionType::file && isFileManager) {
            return true;
        }
    }
    return false;
}

std::optional<ReticleSpec> ReticleSpec::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto id = json.find("id");
    if (id == json.end() || !jsonInt64(*id)) {
        return std::nullopt;
    }
    ReticleSpec spec;
    spec.id = *jsonInt64(*id);
    for (Directional d : allDirectionals) {
        const auto cell = json.find(nameOf(d));
        if (cell == json.end()) {
            // The cell stays empty as in a new set, which is how toJson's omitted cells read back.
            continue;
        }
        auto action = actionFromJson(*cell);
        if (!action) {
            return std::nullopt;
        }
        spec.setAction(d, std::move(*action));
    }
    return spec;
}

std::optional<ReticleSpec> ReticleSpec::fromJsonText(const std::string& text) {
    // The false turns off parse exceptions: bad text gives a discarded value, which has to be
    // caught before fromJson.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return fromJson(json);
}

nlohmann::json ReticleSpec::toJson() const {
    // The double braces make an object from a name and value pair, so id 0 gives {"id":0}.
    nlohmann::json json = {{"id", id}};
    for (Directional d : allDirectionals) {
        if (const auto& action = cells_[indexOf(d)]) {
            json[nameOf(d)] = actionToJson(*action);
        }
    }
    return json;
}

std::string ReticleSpec::toJsonText() const {
    return toJson().dump();
}

}  // namespace waypointer
