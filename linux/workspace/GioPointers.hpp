#pragma once

#include <gio/gio.h>

#include <memory>

namespace waypointer::linux_platform {

// Owning pointers for GLib objects, strings and errors, so early returns cannot leak them.
struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) {
            g_object_unref(object);
        }
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GStrvFree {
    void operator()(gchar** list) const { g_strfreev(list); }
};
using GStrvPtr = std::unique_ptr<gchar*, GStrvFree>;

struct GErrorFree {
    void operator()(GError* error) const { g_clear_error(&error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

}  // namespace waypointer::linux_platform
