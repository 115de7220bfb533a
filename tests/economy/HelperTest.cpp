/*
 * Checks that a lookup by text name gives the matching integer field of a layout record, and an
 * empty optional for a null record or an unknown name.
 */
#include "economy/Helper.h"

#include <gtest/gtest.h>

#include "core/LayoutRecord.h"

TEST(HelperTest, ReadsEveryLayoutFieldByName) {
    // Nine different values, so a name tied to the wrong field cannot pass by chance.
    LayoutRecord r{1, 2, 3, 4, 5, 6, 7, 8, 90};
    const std::pair<const char*, int> cases[] = {{"mine", 1}, {"dungeon", 2}, {"vertical", 3},
                                                 {"horizontal", 4}, {"bomb", 5}, {"army", 6},
                                                 {"wizard", 7}, {"relics", 8}, {"lastblock", 90}};
    for (auto [name, value] : cases) EXPECT_EQ(Helper::GetPropertyValue(&r, name), value) << name;
}

TEST(HelperTest, NoneForAMissingRecordOrField) {
    LayoutRecord r;
    EXPECT_EQ(Helper::GetPropertyValue(nullptr, "mine"), std::nullopt);
    EXPECT_EQ(Helper::GetPropertyValue(&r, "Mine"), std::nullopt);  // names are exact
    EXPECT_EQ(Helper::GetPropertyValue(&r, "castle"), std::nullopt);
}
