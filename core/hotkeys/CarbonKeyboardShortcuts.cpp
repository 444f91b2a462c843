#include "hotkeys/CarbonKeyboardShortcuts.hpp"

#include <algorithm>
#include <limits>

namespace waypointer {

namespace {

bool fitsUnsigned32(std::int64_t value) {
    return value >= 0 && value <= std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

CarbonKeyboardShortcuts::CarbonKeyboardShortcuts(HotKeyService& service) : service_(service) {
    service_.setHandler([this](HotKeyId id, bool pressed) { handleHotKeyEvent(id, pressed); });
    service_.setHeldHandler([this](HotKeyId id, bool held) { noteHeld(id, held); });
}

void CarbonKeyboardShortcuts::registerHotKey(std::int64_t keyCode, std::int64_t modifiers,
                                             Callback onKeyDown, Callback onKeyUp) {
    const std::int64_t id = ++hotKeyIdCounter_;
    if (!fitsUnsigned32(keyCode) || !fitsUnsigned32(modifiers) || !fitsUnsigned32(id)) {
        return;
    }
    const HotKeyId hotKeyId{hotKeySignature, static_cast<std::uint32_t>(id)};
    const Shortcut shortcut{keyCode, modifiers};
    const bool registered = service_.registerHotKey(keyCode, modifiers, hotKeyId);
    hotKeys_[hotKeyId.id] = HotKey{shortcut, std::move(onKeyDown), std::move(onKeyUp), registered};
    noteRefusal(shortcut, !registered);
}

std::size_t CarbonKeyboardShortcuts::liveCount() const {
    return static_cast<std::size_t>(std::count_if(
        hotKeys_.begin(), hotKeys_.end(), [](const auto& entry) { return entry.second.held; }));
}

void CarbonKeyboardShortcuts::noteHeld(HotKeyId id, bool held) {
    const auto found = hotKeys_.find(id.id);
    if (id.signature != hotKeySignature || found == hotKeys_.end()) {
        return;
    }
    found->second.held = held;
    noteRefusal(found->second.shortcut, !held);
}

Subscription CarbonKeyboardShortcuts::addRefusalObserver(std::function<void()> observer) {
    return refusalObservers_.add(std::move(observer));
}

void CarbonKeyboardShortcuts::noteRefusal(const Shortcut& shortcut, bool refused) {
    const auto found = std::find(refused_.begin(), refused_.end(), shortcut);
    // Returns when the list already says so: a second refusal in a row finds the shortcut there,
    // true equals true, and nobody is told twice.
    if (refused == (found != refused_.end())) {
        return;
    }
    if (refused) {
        refused_.push_back(shortcut);
    } else {
        refused_.erase(found);
    }
    // The list is changed first, so an observer that reads refusedShortcuts sees the new state.
    refusalObservers_.forEach([](const auto& observer) { observer(); });
}

void CarbonKeyboardShortcuts::unregisterHotKey(std::int64_t keyCode, std::int64_t modifiers) {
    const Shortcut wanted{keyCode, modifiers};
    // Ids are collected first because erasing an entry during the range loop would invalidate its
    // iterator.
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
    if (it == hotKeys_.end() || !it->second.held) {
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
