#pragma once

#include <QVariantMap>
#include <cstdint>
#include <optional>
#include <string>

namespace waypointer::linux_platform {

// What one publisher has said about one application entry (com.canonical.Unity.LauncherEntry),
// built up from the properties of its Updates and Query replies.
struct LauncherEntryState {
    std::int64_t count = 0;
    bool countVisible = false;

    // Takes the properties of one Update: a property that is left out keeps its earlier value,
    // one of the wrong type is ignored, and properties this does not show are skipped.
    void apply(const QVariantMap& properties);
    // The count as a badge text, while the publisher shows it; a count below 1 shows nothing.
    std::optional<std::string> badge() const;

    bool operator==(const LauncherEntryState&) const = default;
};

}  // namespace waypointer::linux_platform
