// A later start's command-line text, made well-formed UTF-8 before it goes onto the bus.
#include <dbus/dbus.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.hpp"
#include "foundation/ValidUtf8.hpp"

using waypointer::fuzzing::require;
using waypointer::linux_platform::validUtf8;

namespace {

// What libdbus itself takes as a string, which is what decides whether it ends the process.
bool libdbusTakes(const std::string& text) {
    DBusError error;
    dbus_error_init(&error);
    const bool valid = dbus_validate_utf8(text.c_str(), &error);
    dbus_error_free(&error);
    return valid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An argument of a command line holds no NUL.
    if (std::memchr(data, 0, size) != nullptr) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string valid = validUtf8(text);
    require(libdbusTakes(valid), "libdbus takes what it gives");
    require(validUtf8(valid) == valid, "well-formed text stays as it is");
    if (libdbusTakes(text)) {
        require(valid == text, "text libdbus takes is not changed");
    }
    return 0;
}
