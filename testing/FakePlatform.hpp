/*
 * Bundles the fakes a test needs and assembles them into one `Platform`. A test sets up the
 * members, calls `platform()`, and afterwards drives or inspects the same members to see what the
 * program did. The result holds pointers to these members, so the `FakePlatform` must stay where
 * it is and outlive it.
 */
#pragma once

#include "shell/Platform.hpp"
#include "testing/FakeAccessCheck.hpp"
#include "testing/FakeApplication.hpp"
#include "testing/FakeApplicationCatalogue.hpp"
#include "testing/FakeBackgroundQueue.hpp"
#include "testing/FakeBookmarks.hpp"
#include "testing/FakeConventions.hpp"
#include "testing/FakeDistributedNotifications.hpp"
#include "testing/FakeDockTree.hpp"
#include "testing/FakeEventMonitorService.hpp"
#include "testing/FakeFileInfo.hpp"
#include "testing/FakeFileManager.hpp"
#include "testing/FakeHotKeyService.hpp"
#include "testing/FakeLog.hpp"
#include "testing/FakeLoginRegistration.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/FakeMountTable.hpp"
#include "testing/FakePermissionWindows.hpp"
#include "testing/FakePointerLocator.hpp"
#include "testing/FakeProgramStarter.hpp"
#include "testing/FakeReplaceWindow.hpp"
#include "testing/FakeReticleView.hpp"
#include "testing/FakeReticleWindow.hpp"
#include "testing/FakeStatusBar.hpp"
#include "testing/FakeTouchEventService.hpp"
#include "testing/FakeUpdateFeed.hpp"
#include "testing/FakeUpdateWindow.hpp"
#include "testing/FakeUserAlerts.hpp"
#include "testing/FakeWakeNotifications.hpp"
#include "testing/FakeWindows.hpp"
#include "testing/FakeWorkspace.hpp"
#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer::testing {

// Every platform service as a fake, ready to hand to an AppContext.
struct FakePlatform {
    // Members are destroyed in reverse order, so the queue, declared first, outlives the other
    // fakes here. Work given to it waits until the test advances its clock or runs what is
    // pending.
    FakeMainQueue queue;
    FakeBackgroundQueue background;
    MemoryPreferencesStore store;
    // Its `send` reaches global monitors only, though local ones are counted as installed.
    FakeEventMonitorService events;
    FakePointerLocator pointer;
    FakeHotKeyService hotKeys;
    FakeWorkspace workspace;
    FakeLog log;
    // Answers from its own sets and maps, independently of `fileManager`: a folder created on disk
    // is no directory here until the test lists it in `directories`.
    FakeFileInfo files;
    // Works on the real disk, so tests should give it paths in a temporary folder, and set
    // `trashFolder` before replacing an item that exists.
    FakeFileManager fileManager;
    FakeBookmarks bookmarks;
    FakeUserAlerts alerts;
    FakeMountTable mounts;
    FakeApplicationCatalogue catalogue;
    FakeReticleWindow window;
    FakeReticleView view;
    FakeReplaceWindow replaceWindow;
    FakeApplication application;
    FakeStatusBar statusBar;
    FakeWindowFactory windows;
    FakeUpdateFeed updateFeed;
    FakeUpdateWindow updateWindow;
    // Always handed over, so a test that wants a desktop without a tree clears its `running`
    // instead of leaving out the pointer.
    FakeDockTree dockTree;
    FakePermissionWindows permissionWindows;
    FakeAccessCheck touchpadAccess;
    FakeTouchEventService touches;
    FakeLoginRegistration loginRegistration;
    FakeWakeNotifications wake;
    FakeDistributedNotifications bus;
    FakeProgramStarter programs;
    // Where reading badges needs a permission, the check for it.
    AccessCheck* badgeAccess = nullptr;
    // Where the desktop summons through an action of its own, that action.
    DesktopSummonAction* summonAction = nullptr;

    // The initialisers are matched by position, so their order must follow the members of
    // `Platform`. Passing false leaves out the reticle's window and view together; the other
    // services stay. Set `badgeAccess` and `summonAction` before the call, since their current
    // values are passed on, null by default.
    Platform platform(bool withReticleWindow = true) {
        return Platform{queue,
                        background,
                        store,
                        events,
                        pointer,
                        hotKeys,
                        workspace,
                        log,
                        files,
                        fileManager,
                        bookmarks,
                        alerts,
                        mounts,
                        catalogue,
                        application,
                        statusBar,
                        windows,
                        updateFeed,
                        updateWindow,
                        withReticleWindow ? &window : nullptr,
                        withReticleWindow ? &view : nullptr,
                        &replaceWindow,
                        fakeConventions(),
                        &dockTree,
                        badgeAccess,
                        &touchpadAccess,
                        &permissionWindows,
                        &touches,
                        &loginRegistration,
                        &wake,
                        &bus,
                        &programs,
                        summonAction};
    }
};

}  // namespace waypointer::testing
