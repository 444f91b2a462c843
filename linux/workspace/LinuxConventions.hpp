#pragma once

#include "platform/Conventions.hpp"

namespace waypointer::linux_platform {

// This desktop's identifiers: the default file manager, browser and mail client, an installed
// instant messenger, and desktop entries as application files. The caller fills in
// `bundleVersion`.
Conventions linuxConventions();

}  // namespace waypointer::linux_platform
