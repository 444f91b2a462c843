/*
 * Makes a `QtUpdateFeed` behind an exported, unmangled C symbol and checks at compile time that
 * the function's type matches `CreateUpdateFeed`.
 */
#include "network/NetworkModule.hpp"

#include <type_traits>

#include "network/QtUpdateFeed.hpp"

extern "C" __attribute__((visibility("default"))) waypointer::UpdateFeed*
waypointerCreateUpdateFeed() {
    return new waypointer::linux_platform::QtUpdateFeed();
}

static_assert(std::is_same_v<decltype(&waypointerCreateUpdateFeed),
                             waypointer::linux_platform::network_module::CreateUpdateFeed>);
