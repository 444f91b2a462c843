#include "model/ReticleSpec.hpp"

#include <nlohmann/json.hpp>

#include "foundation/JsonInteger.hpp"

namespace waypointer {

namespace {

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

std::optional<ReticleSpec> ReticleSpec::fromJson(const nlohmann::json& json,
                                                 std::vector<Directional>* skipped) {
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
        if (cell != json.end() && !spec.readCell(d, *cell) && skipped) {
            skipped->push_back(d);
        }
    }
    return spec;
}

std::optional<ReticleSpec> ReticleSpec::fromJsonText(const std::string& text,
                                                     std::vector<Directional>* skipped) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return fromJson(json, skipped);
}

bool ReticleSpec::readCell(Directional d, const nlohmann::json& cell) {
    if (cell.is_null()) {
        return true;
    }
    if (!cell.is_object()) {
        return false;
    }
    const auto type = cell.find("type");
    const auto rawType = type != cell.end() ? jsonInt64(*type) : std::nullopt;
    if (!rawType) {
        return false;
    }
    const auto actionType = actionTypeFromRaw(*rawType);
    if (!actionType) {
        foreignCells_[indexOf(d)] =
            cell.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return true;
    }
    const auto stringValue = cell.find("stringValue");
    if (stringValue == cell.end() || !stringValue->is_string()) {
        return false;
    }
    cells_[indexOf(d)] = Action{stringValue->get<std::string>(), *actionType};
    return true;
}

nlohmann::json ReticleSpec::toJson() const {
    nlohmann::json json = {{"id", id}};
    for (Directional d : allDirectionals) {
        if (const auto& action = cells_[indexOf(d)]) {
            json[nameOf(d)] = actionToJson(*action);
        } else if (const auto& foreign = foreignCells_[indexOf(d)]) {
            json[nameOf(d)] = nlohmann::json::parse(*foreign);
        }
    }
    return json;
}

std::string ReticleSpec::toJsonText() const {
    return toJson().dump();
}

}  // namespace waypointer
