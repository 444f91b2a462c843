#pragma once

#include "platform/UpdateFeed.hpp"

namespace waypointer::linux_platform::network_module {

// The module that holds everything of the program that needs Qt Network; it lies in the
// program's module folder, and its one entry point makes an update feed.
inline constexpr const char* fileName = "waypointer-network.so";
inline constexpr const char* createUpdateFeedName = "waypointerCreateUpdateFeed";
// The feed is the caller's to delete; the module stays loaded while it lives.
using CreateUpdateFeed = UpdateFeed* (*)();

}  // namespace waypointer::linux_platform::network_module
