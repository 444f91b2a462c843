#pragma once

#include "platform/Conventions.hpp"

namespace waypointer::testing {

// The documented identifiers, so the core's tests check the documented behaviour.
inline Conventions documentedConventions() {
    Conventions conventions;
    conventions.ownBundleId = "com.quillbyte.WaypointerPro";
    conventions.bundleVersion = "30";
    conventions.fileManagerId = "com.apple.finder";
    conventions.messagingAppId = "com.apple.MobileSMS";
    conventions.mailAppId = "com.apple.mail";
    conventions.browserId = "com.apple.Safari";
    conventions.applicationExtension = "app";
    return conventions;
}

}  // namespace waypointer::testing
