#pragma once

#include <map>
#include <string>
#include <vector>

#include "settings/CodableDefault.hpp"

namespace waypointer {

// Joins what this machine changed with what another machine's document changed since the
// state both last shared (the base): a value only one side changed takes that side's change,
// and a value both changed differently is a conflict, which keeps the side asked for. The cell set
// under `cellSetKey` is joined cell by cell, so two machines that changed different cells both
// keep their change. A key the document does not carry keeps this machine's value.
class ConfigMerge {
public:
    using Values = std::map<std::string, CodableDefault>;
    enum class Side { local, remote };

    // A value both sides changed: a setting, or one cell of the cell set.
    struct Conflict {
        std::string key;
        // The cell's member name in the cell set; empty for a whole setting.
        std::string cell;
        bool operator==(const Conflict&) const = default;
    };

    struct Result {
        Values merged;
        // The base to compare the next document with: what the document holds, except where
        // a conflict kept this machine's value, so that the same document does not conflict
        // again.
        Values base;
        // The values both sides changed, in key order.
        std::vector<Conflict> conflicts;
        // Whether the document holds something other than `merged` under a key it carries, so
        // that `merged` has to be written for the other machines.
        bool documentBehind = false;
    };

    static Result merge(const Values& base, const Values& local, const Values& remote,
                        const std::string& cellSetKey, Side onConflict = Side::local);
};

}  // namespace waypointer
