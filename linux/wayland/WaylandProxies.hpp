#pragma once

#include <QPointF>
#include <cstdint>

#include "wayland/WaylandProtocols.hpp"

namespace waypointer::linux_platform {

// A position as the compositor sends it, in surface coordinates.
inline QPointF pointOf(wl_fixed_t x, wl_fixed_t y) {
    return {wl_fixed_to_double(x), wl_fixed_to_double(y)};
}

// Lets an object go: objects of newer versions are released, so that the compositor frees
// them too; older versions only know destroy.
template <typename Proxy>
void releaseOrDestroy(Proxy* proxy, std::uint32_t releaseSince, void (*release)(Proxy*),
                      void (*destroy)(Proxy*)) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(proxy)) >= releaseSince) {
        release(proxy);
    } else {
        destroy(proxy);
    }
}

}  // namespace waypointer::linux_platform
