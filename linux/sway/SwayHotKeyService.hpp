#pragma once

#include <cstdint>
#include <string>

#include "foundation/HotKeyRegistrations.hpp"
#include "foundation/Subscription.hpp"
#include "platform/HotKeyService.hpp"
#include "platform/Log.hpp"

namespace waypointer::linux_platform {

class SwayIpc;

// Hot keys as sway bindings added at run time: a press binding (`--no-repeat`, so a held key
// presses once) and a `--release` binding per combination, each running `nop` with a marker
// that names the hot key. Sway reports every binding it runs, so the handler learns which one
// fired without a process being started. Sway replaces a binding of the same keys silently,
// so a combination another client or the user's configuration binds cannot be refused here;
// and the user's own binding of it is gone once we unbind.
// The IPC client and the log must outlive the service.
class SwayHotKeyService : public HotKeyService {
public:
    SwayHotKeyService(SwayIpc& ipc, Log& log);
    // Unbinds every combination still registered: a program that quits leaves no binding.
    ~SwayHotKeyService() override;
    SwayHotKeyService(const SwayHotKeyService&) = delete;
    SwayHotKeyService& operator=(const SwayHotKeyService&) = delete;

    // Refused when sway refuses a binding, when no sway keysym or modifier names the
    // combination (right-hand and caps lock bits), and for a combination already registered.
    bool registerHotKey(std::int64_t keyCode, std::int64_t carbonModifiers, HotKeyId id) override;
    void unregisterHotKey(HotKeyId id) override;
    void setHandler(Handler handler) override;

private:
    using Registration = HotKeyRegistrations<std::string>::Registration;

    std::string marker(HotKeyId id, bool pressed) const;
    bool bind(const Registration& registration);
    void unbind(const Registration& registration);
    void bindingRan(const std::string& command);

    SwayIpc& ipc_;
    Log& log_;
    std::string markerPrefix_;
    HotKeyRegistrations<std::string> registrations_;
    Handler handler_;
    Subscription bindingEvents_;
};

}  // namespace waypointer::linux_platform
