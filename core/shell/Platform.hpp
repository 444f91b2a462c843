#pragma once

#include "platform/Application.hpp"
#include "platform/ApplicationCatalogue.hpp"
#include "platform/BackgroundQueue.hpp"
#include "platform/Bookmarks.hpp"
#include "platform/Conventions.hpp"
#include "platform/DesktopSummonAction.hpp"
#include "platform/DistributedNotifications.hpp"
#include "platform/DockTree.hpp"
#include "platform/EventMonitorService.hpp"
#include "platform/FileInfo.hpp"
#include "platform/FileManager.hpp"
#include "platform/HotKeyService.hpp"
#include "platform/Log.hpp"
#include "platform/LoginRegistration.hpp"
#include "platform/MainQueue.hpp"
#include "platform/MountTable.hpp"
#include "platform/PermissionWindow.hpp"
#include "platform/PointerLocator.hpp"
#include "platform/PreferencesStore.hpp"
#include "platform/ProgramStarter.hpp"
#include "platform/ReplaceWindow.hpp"
#include "platform/ReticleView.hpp"
#include "platform/ReticleWindow.hpp"
#include "platform/StatusBar.hpp"
#include "platform/TouchEvents.hpp"
#include "platform/UpdateFeed.hpp"
#include "platform/UpdateWindow.hpp"
#include "platform/UserAlerts.hpp"
#include "platform/WakeNotifications.hpp"
#include "platform/WindowFactory.hpp"
#include "platform/Workspace.hpp"

namespace waypointer {

// The platform services the program runs on, handed in by the composition root (or a test).
struct Platform {
    MainQueue& mainQueue;
    BackgroundQueue& backgroundQueue;
    PreferencesStore& preferences;
    EventMonitorService& eventMonitors;
    PointerLocator& pointer;
    HotKeyService& hotKeyService;
    Workspace& workspace;
    Log& log;
    FileInfo& fileInfo;
    FileManager& fileManager;
    Bookmarks& bookmarks;
    UserAlerts& userAlerts;
    MountTable& mountTable;
    ApplicationCatalogue& applications;
    Application& application;
    StatusBar& statusBar;
    WindowFactory& windows;
    UpdateFeed& updateFeed;
    UpdateWindow& updateWindow;
    // The reticle's window and view, and the window that asks about name clashes; absent
    // when they could not be created.
    ReticleWindow* reticleWindow = nullptr;
    ReticleView* reticleView = nullptr;
    ReplaceWindow* replaceWindow = nullptr;
    Conventions conventions;
    // The items the desktop shows badges for, absent when it publishes none.
    DockTree* dockTree = nullptr;
    // The accesses only the user can grant, each absent where none is needed, and the windows
    // that ask for them (present whenever a check is).
    AccessCheck* badgeAccess = nullptr;
    AccessCheck* touchpadAccess = nullptr;
    PermissionWindows* permissionWindows = nullptr;
    // The touchpads' touches, absent where none can be read.
    TouchEventService* touches = nullptr;
    // Starting at login, the system waking, the messages to the launcher program and starting
    // it; without all four the program neither starts at login nor relaunches after a wake.
    LoginRegistration* loginRegistration = nullptr;
    WakeNotifications* wakeNotifications = nullptr;
    DistributedNotifications* distributedNotifications = nullptr;
    ProgramStarter* programs = nullptr;
    // The desktop's action that summons Waypointer, absent where the held modifier keys are
    // watched directly.
    DesktopSummonAction* summonAction = nullptr;
};

}  // namespace waypointer
