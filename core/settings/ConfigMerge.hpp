#pragma once

#include <map>
#include <string>

#include "settings/CodableDefault.hpp"

namespace waypointer {

// Joins what this machine changed with what another machine's document changed since the
// state both last shared (the base): a value only one side changed takes that side's change,
// and a value both changed differently keeps this machine's and is a conflict. The cell set
// under `cellSetKey` is joined cell by cell, so two machines that changed different cells both
// keep their change. A key the document does not carry keeps this machine's value.
class ConfigMerge {
public:
    using Values = std::map<std::string, CodableDefault>;

    struct Result {
        Values merged;
        // The base to compare the next document with: what the document holds, except where
        // a conflict kept this machine's value, so that the same document does not conflict
        // again.
        Values base;
        // Whether some value was changed by both sides.
        bool conflict = false;
        // Whether the document holds something other than `merged` under a key it carries, so
        // that `merged` has to be written for the other machines.
        bool documentBehind = false;
    };

    static Result merge(const Values& base, const Values& local, const Values& remote,
                        const std::string& cellSetKey);
};

}  // namespace waypointer
