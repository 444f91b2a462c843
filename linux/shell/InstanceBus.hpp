#pragma once

namespace waypointer::linux_platform {

// Where the running instance answers on the session bus. A later start calls it before any
// GUI library is loaded, so this stays free of Qt.
struct InstanceBus {
    // The bus name, which is also the interface's name.
    static constexpr const char* serviceName = "com.quillbyte.Waypointer";
    static constexpr const char* objectPath = "/com/quillbyte/Waypointer";
    // How long a later start waits for the running instance to take its request.
    static constexpr int handOverTimeoutMs = 10000;
};

}  // namespace waypointer::linux_platform
