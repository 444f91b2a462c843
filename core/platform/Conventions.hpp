#pragma once

#include <string>

namespace waypointer {

// Identifiers and names that differ between desktop platforms. The Linux adapters fill it
// from the desktop's defaults; the test fakes use fixed values of a GNOME desktop
// (testing/FakeConventions).
struct Conventions {
    // This program's own bundle identifier.
    std::string ownBundleId;
    // The name the main program is addressed by in messages between this user's programs;
    // the launcher's messages are formed from it.
    std::string mainAppIdentifier;
    // The build number recorded as the last version after each launch.
    std::string bundleVersion;
    // The release's version ("1.2.0") and copyright line, as the about window shows them.
    std::string bundleShortVersion;
    std::string humanReadableCopyright;
    // The program's web page, which the about window links to.
    std::string website;
    // The program's own release feed, read by update checks unless the user chose another.
    std::string updateFeedURL;
    // The file manager, and the applications of the built-in main cell set; an empty text
    // leaves that built-in cell empty.
    std::string fileManagerId;
    std::string messagingAppId;
    std::string mailAppId;
    std::string browserId;
    // The file-name extension of application files.
    std::string applicationExtension;
};

}  // namespace waypointer
