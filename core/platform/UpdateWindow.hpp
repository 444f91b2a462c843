#pragma once

#include <optional>
#include <string>

namespace waypointer {

// What an update check found, as the user reads it.
struct UpdateReport {
    std::string headline;
    std::string details;
    // The page where the new release can be downloaded, offered as a button.
    std::optional<std::string> downloadPage;

    bool operator==(const UpdateReport&) const = default;
};

// The window that tells the outcome of an update check; a new report replaces the one shown.
class UpdateWindow {
public:
    virtual ~UpdateWindow() = default;

    virtual void show(const UpdateReport& report) = 0;
};

}  // namespace waypointer
