#include "hotkeys/CarbonKeyboardShortcuts.hpp"

#include <limits>
#include <vector>

namespace waypointer {

namespace {

bool fitsUnsigned32(std::int64_t value) {
    return value >= 0 && value <= std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

CarbonKeyboardShortcuts::CarbonKeyboardShortcuts(HotKeyService& service) : service_(service) {
    service_.setHandler([this](HotKeyId id, bool pressed) { handleHotKeyEvent(id, pressed); });
}

void CarbonKeyboardShortcuts::registerHotKey(std::int64_t keyCode, std::int64_t modifiers,
                                             Callback onKeyDown, Callback onKeyUp) {
    const std::int64_t id = ++hotKeyIdCounter_;
    if (!fitsUnsigned32(keyCode) || !fitsUnsigned32(modifiers) || !fitsUnsigned32(id)) {
        return;
    }
    const HotKeyId hotKeyId{hotKeySignature, static_cast<std::uint32_t>(id)};
    if (!service_.registerHotKey(keyCode, modifiers, hotKeyId)) {
        return;
    }
    hotKeys_[hotKeyId.id] =
        HotKey{Shortcut{keyCode, modifiers}, std::move(onKeyDown), std::move(onKeyUp)};
}

void CarbonKeyboardShortcuts::unregisterHotKey(std::int64_t keyCode, std::int64_t modifiers) {
    const Shortcut wanted{keyCode, modifiers};
    std::vector<std::uint32_t> matching;
    for (const auto& [id, hotKey] : hotKeys_) {
        if (hotKey.shortcut == wanted) {
            matching.push_back(id);
        }
    }
    for (std::uint32_t id : matching) {
        service_.unregisterHotKey(HotKeyId{hotKeySignature, id});
        hotKeys_.erase(id);
    }
}

bool CarbonKeyboardShortcuts::handleHotKeyEvent(HotKeyId id, bool pressed) {
    if (id.signature != hotKeySignature) {
        return false;
    }
    auto it = hotKeys_.find(id.id);
    if (it == hotKeys_.end()) {
        return false;
    }
    // Copy what the callback needs: it may unregister its own hot key.
    const HotKey hotKey = it->second;
    const Callback& callback = pressed ? hotKey.onKeyDown : hotKey.onKeyUp;
    if (callback) {
        callback(hotKey.shortcut);
    }
    return true;
}

}  // namespace waypointer
