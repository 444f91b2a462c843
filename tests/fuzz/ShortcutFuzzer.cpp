// The stored trigger shortcut: any text under triggerShortcut.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.hpp"
#include "hotkeys/Shortcut.hpp"
#include "settings/Defaults.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/MemoryPreferencesStore.hpp"

using namespace waypointer;
using fuzzing::require;

// Checks the shortcut decoder against itself and against the setting built on it. Text that
// decodes must survive being encoded and decoded again. The setting, seeded with the same text,
// must hold what the decoder made of it, and reading it must not write to the store.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto decoded = Shortcut::fromJsonText(text);

    if (decoded) {
        const std::string encoded = decoded->toJsonText();
        require(Shortcut::fromJsonText(encoded) == decoded,
                "a decoded shortcut encodes to the same shortcut");
    }

    testing::MemoryPreferencesStore store;
    store.seed("triggerShortcut", text);
    testing::FakeMainQueue queue;
    Defaults defaults(store, queue);
    require(defaults.triggerShortcut().typedValue() == decoded,
            "the setting holds what the text decodes to");
    require(store.writes.empty(), "reading the stored shortcut writes nothing");

    // Setting the same shortcut again writes nothing; the text stays as the user left it.
    defaults.triggerShortcut().setTypedValue(decoded);
    // Only text already in the encoder's own form is held to this. Text that decodes to the same
    // shortcut but is spelled differently is left unchecked here.
    if (decoded && decoded->toJsonText() == text) {
        require(store.writes.empty(), "setting the stored shortcut again writes nothing");
    }
    return 0;
}
