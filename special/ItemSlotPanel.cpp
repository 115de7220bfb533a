/*
 * Builds one script-readable string from the slots' item kinds and turns down every other property
 * name.
 */
#include "special/ItemSlotPanel.h"

bool ItemSlotPanel::ScriptProperty(std::string_view name, std::string& out) const {
    if (name != "items") return false;
    out.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += '|';
        out += items[i].empty() ? std::string("-") : items[i];
    }
    return true;
}
