/*
 * Performs a three-way merge of settings maps. merge walks the union of the keys in base, local
 * and remote, and choose decides each value from its three versions; the key of the cell set goes
 * through mergeCellSet, which applies the same choose to each member of the parsed JSON object.
 * Absence is carried as an empty optional throughout, so adding or removing an entry is judged
 * like any other change. Each decision yields both the merged value and the base for the next
 * merge, and these two may differ.
 */
#include "settings/ConfigMerge.hpp"

#include <optional>
#include <set>

#include <nlohmann/json.hpp>

namespace waypointer {

namespace {

// The outcome for one value: what this machine should now hold, and what the next document is to
// be compared with. V is an optional in this file, so either may be absent.
template <typename V>
struct Choice {
    V merged;
    V base;
    bool conflict = false;
};

// With base 25, local 30 and remote 25, the result is merged 30 and base 25, so the local change
// still counts as one next time. With base 25, local 25 and remote 40, both become 40. With base
// 25, local 30 and remote 40, it is a conflict, and Side::local gives 30 for both.
template <typename V>
Choice<V> choose(const V& base, const V& local, const V& remote, ConfigMerge::Side onConflict) {
    if (local == remote || remote == base) {
        return {local, remote};
    }
    if (local == base) {
        return {remote, remote};
    }
    const V& kept = onConflict == ConfigMerge::Side::local ? local : remote;
    return {kept, kept, true};
}

template <typename T>
std::optional<T> entry(const std::map<std::string, T>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional<T>(found->second);
}

// An absent value adds no entry, which is how a removal that wins shows up: the key is missing
// from the result.
template <typename T>
void put(std::map<std::string, T>& values, const std::string& key, const std::optional<T>& value) {
    if (value) {
        values[key] = *value;
    }
}

// The cell set as a JSON object, or nothing when it is absent or not one.
std::optional<nlohmann::json> cellSet(const std::optional<CodableDefault>& value) {
    if (!value || !value->stringValue) {
        return std::nullopt;
    }
    auto json = nlohmann::json::parse(*value->stringValue, nullptr, false);
    return json.is_object() ? std::optional(std::move(json)) : std::nullopt;
}

using Members = std::map<std::string, nlohmann::json>;

// Copies the members into a map so that entry and put work on cells just as they do on settings.
Members membersOf(const nlohmann::json& object) {
    Members members;
    for (const auto& [name, value] : object.items()) {
        members.emplace(name, value);
    }
    return members;
}

// The same text as one of the sides where the joined set equals it, so that an unchanged set
// is not rewritten in another spelling.
CodableDefault asValue(const Members& members, const std::optional<CodableDefault>& local,
                       const std::optional<CodableDefault>& remote) {
    // Built from a map, this is a JSON object even when there are no members. The comparison below
    // is between parsed values, so spacing and member order in a side's text do not matter.
    const nlohmann::json object(members);
    for (const auto& side : {local, remote}) {
        if (cellSet(side) == object) {
            return *side;
        }
    }
    return CodableDefault{
        .stringValue = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

// Member by member; false when some side is no set, and the value is then taken as a whole.
bool mergeCellSet(const std::string& key, const std::optional<CodableDefault>& base,
                  const std::optional<CodableDefault>& local,
                  const std::optional<CodableDefault>& remote, ConfigMerge::Side onConflict,
                  ConfigMerge::Result& result) {
    const auto baseSet = cellSet(base);
    const auto localSet = cellSet(local);
    const auto remoteSet = cellSet(remote);
    // Returns before anything is written to the result, so the caller can still decide the value
    // as a whole. A missing base also ends here.
    if (!baseSet || !localSet || !remoteSet) {
        return false;
    }
    const Members baseMembers = membersOf(*baseSet);
    const Members localMembers = membersOf(*localSet);
    const Members remoteMembers = membersOf(*remoteSet);
    std::set<std::string> names;
    for (const Members* members : {&baseMembers, &localMembers, &remoteMembers}) {
        for (const auto& [name, value] : *members) {
            names.insert(name);
        }
    }
    Members merged;
    Members nextBase;
    // With base {a:1,b:1}, local {a:2,b:1} and remote {a:1,b:3}, the merged set is {a:2,b:3} and
    // the next base {a:1,b:3}, without a conflict.
    for (const std::string& name : names) {
        const auto choice = choose(entry(baseMembers, name), entry(localMembers, name),
                                   entry(remoteMembers, name), onConflict);
        put(merged, name, choice.merged);
        put(nextBase, name, choice.base);
        if (choice.conflict) {
            result.conflicts.push_back({key, name});
        }
    }
    // Local's spelling is tried first for the merged set and remote's first for the base, as each
    // describes that side's holding.
    result.merged[key] = asValue(merged, local, remote);
    result.base[key] = asValue(nextBase, remote, local);
    // Compares parsed members, so a document that differs only in spelling is not behind. The flag
    // accumulates over keys and is not reset.
    result.documentBehind = result.documentBehind || merged != remoteMembers;
    return true;
}

}  // namespace

ConfigMerge::Result ConfigMerge::merge(const Values& base, const Values& local,
                                       const Values& remote, const std::string& cellSetKey,
                                       Side onConflict) {
    Result result;
    // The ordered set visits each key once and in key order, which gives the conflicts their
    // order.
    std::set<std::string> keys;
    for (const Values* values : {&base, &local, &remote}) {
        for (const auto& [key, value] : *values) {
            keys.insert(key);
        }
    }
    for (const std::string& key : keys) {
        const auto baseValue = entry(base, key);
        const auto localValue = entry(local, key);
        const auto remoteValue = entry(remote, key);
        // The old base stays, so when a later document carries the key again, it is compared with
        // the last state known for it. documentBehind is left alone.
        if (!remoteValue) {
            put(result.merged, key, localValue);
            put(result.base, key, baseValue);
            continue;
        }
        // When mergeCellSet returns false, control falls through to the choice of the value as a
        // whole.
        if (key == cellSetKey &&
            mergeCellSet(key, baseValue, localValue, remoteValue, onConflict, result)) {
            continue;
        }
        const auto choice = choose(baseValue, localValue, remoteValue, onConflict);
        put(result.merged, key, choice.merged);
        put(result.base, key, choice.base);
        if (choice.conflict) {
            result.conflicts.push_back({key, {}});
        }
        result.documentBehind = result.documentBehind || choice.merged != remoteValue;
    }
    return result;
}

}  // namespace waypointer
