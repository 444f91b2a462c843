#pragma once

#include "foundation/ObserverList.hpp"
#include "platform/ApplicationCatalogue.hpp"

typedef struct _GAppInfoMonitor GAppInfoMonitor;

namespace waypointer::linux_platform {

// The applications of the desktop entries GIO finds in $XDG_DATA_HOME/applications and each
// $XDG_DATA_DIRS/applications, the first folder holding a desktop-file ID winning. Entries the
// desktop's menus leave out are left out too: hidden ones, those with NoDisplay, those whose
// OnlyShowIn or NotShowIn rule out the current desktop, and those whose TryExec program is
// missing. The name is the entry's Name in the user's language.
class GioApplicationCatalogue : public ApplicationCatalogue {
public:
    GioApplicationCatalogue();
    ~GioApplicationCatalogue() override;
    GioApplicationCatalogue(const GioApplicationCatalogue&) = delete;
    GioApplicationCatalogue& operator=(const GioApplicationCatalogue&) = delete;

    std::vector<InstalledApp> installedApplications() const override;
    // GIO reports changes once it has listed the applications.
    Subscription addChangeObserver(std::function<void()> observer) override;

private:
    static void changed(GAppInfoMonitor* monitor, void* catalogue);

    ObserverList<std::function<void()>> observers_;
    GAppInfoMonitor* monitor_;
    unsigned long changedHandler_;
};

}  // namespace waypointer::linux_platform
