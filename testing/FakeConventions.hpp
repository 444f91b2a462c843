#pragma once

#include "platform/Conventions.hpp"

namespace waypointer::testing {

// A GNOME desktop's identifiers as the Linux adapters find them (desktop-file IDs without
// ".desktop", application files that are desktop entries), fixed so that the core's tests do
// not depend on the machine's default applications.
inline Conventions fakeConventions() {
    Conventions conventions;
    conventions.ownBundleId = "waypointer";
    conventions.mainAppIdentifier = "com.quillbyte.Waypointer";
    conventions.bundleVersion = "30";
    conventions.fileManagerId = "org.gnome.Nautilus";
    conventions.messagingAppId = "org.gnome.Polari";
    conventions.mailAppId = "org.gnome.Evolution";
    conventions.browserId = "firefox-esr";
    conventions.applicationExtension = "desktop";
    return conventions;
}

}  // namespace waypointer::testing
