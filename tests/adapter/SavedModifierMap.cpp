/*
 * Reads the X server's modifier map on construction and writes the same keycodes back on
 * destruction, over one connection held in between. An empty key list marks a failed read, and the
 * destructor then leaves the map alone.
 */
#include "SavedModifierMap.hpp"

#include <gtest/gtest.h>

namespace waypointer::testing_support {

SavedModifierMap::SavedModifierMap() {
    const auto mapping = connection_.reply(xcb_get_modifier_mapping_reply,
                                           xcb_get_modifier_mapping(connection_.get()));
    if (!mapping) {
        ADD_FAILURE() << "the modifier map cannot be read";
        return;
    }
    keysPerModifier_ = mapping->keycodes_per_modifier;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping.get());
    // The keycodes lie inside the reply, so they are copied to outlast it.
    keycodes_.assign(keys, keys + xcb_get_modifier_mapping_keycodes_length(mapping.get()));
}

SavedModifierMap::~SavedModifierMap() {
    if (keycodes_.empty()) {
        return;
    }
    const auto set = connection_.reply(
        xcb_set_modifier_mapping_reply,
        xcb_set_modifier_mapping(connection_.get(), keysPerModifier_, keycodes_.data()));
    EXPECT_TRUE(set && set->status == XCB_MAPPING_STATUS_SUCCESS)
        << "the modifier map was not put back";
}

}  // namespace waypointer::testing_support
