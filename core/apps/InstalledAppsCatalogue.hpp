#pragma once

namespace waypointer {

// The catalogue of installed applications (`InstalledApps`) as the application shell uses it.
class InstalledAppsCatalogue {
public:
    virtual ~InstalledAppsCatalogue() = default;

    // Asks for a rescan; the catalogue decides whether one is due.
    virtual void refresh() = 0;
};

}  // namespace waypointer
