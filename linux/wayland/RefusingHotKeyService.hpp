#pragma once

#include "platform/HotKeyService.hpp"

namespace waypointer::linux_platform {

// Hot keys where the compositor lets no client bind keys at run time: every registration is
// refused, so the preferences show the combination as unavailable. The compositor's own
// configuration can bind keys to the program's URL requests instead.
class RefusingHotKeyService : public HotKeyService {
public:
    bool registerHotKey(std::int64_t, std::int64_t, HotKeyId) override { return false; }
    void unregisterHotKey(HotKeyId) override {}
    void setHandler(Handler) override {}
};

}  // namespace waypointer::linux_platform
