/*
 * Finds a layout field by its text name through a table of member pointers, as C++ cannot look up
 * a member by name at run time.
 */
#include "economy/Helper.h"

#include "core/LayoutRecord.h"

std::optional<int> Helper::GetPropertyValue(const LayoutRecord* t, std::string_view PropName) {
    if (!t) return std::nullopt;
    struct Field {
        std::string_view name;
        int LayoutRecord::*member;
    };
    // Names match exactly, case included; a field without a row here reads as none, not 0.
    static constexpr Field FIELDS[] = {
        {"mine", &LayoutRecord::mine},     {"dungeon", &LayoutRecord::dungeon}, {"vertical", &LayoutRecord::vertical},
        {"horizontal", &LayoutRecord::horizontal}, {"bomb", &LayoutRecord::bomb}, {"army", &LayoutRecord::army},
        {"wizard", &LayoutRecord::wizard}, {"relics", &LayoutRecord::relics}, {"lastblock", &LayoutRecord::lastblock},
    };
    for (const Field& f : FIELDS)
        if (f.name == PropName) return t->*(f.member);
    return std::nullopt;
}
