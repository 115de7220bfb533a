/*
 * Gathers the fixed strings of the special lands in one place, grouped by use: scene object names,
 * player texts, animator parameters and analytics. They are compile-time views of literals, so
 * they cost no allocation and stay valid for the whole run.
 */
#pragma once
// Names of the scene objects and texts the special lands and items look up or show.
#include <string_view>

struct LandKindNames {
    // Objects are found by comparing these names, so a renamed scene object needs the same change
    // here. LandRewards skips its pop-up without a message when a name finds nothing.
    struct OBJECT {
        static constexpr std::string_view MINE_IMAGE = "Mine Image";
        static constexpr std::string_view GOLD_TEXT = "Gold Text";
        static constexpr std::string_view DUNGEON_IMAGE = "Dungeon Image";
        static constexpr std::string_view BACK_ATTACK_POWER_TEXT = "Back Attack Power Text";
        static constexpr std::string_view ITEM_SLOT = "Item Slot";
        static constexpr std::string_view SLOT_1 = "Slot 1";
        static constexpr std::string_view RELICS_IMAGE = "Relics Image";
        static constexpr std::string_view RELICS_IMAGE_UPDATED = "Relics Image Updated";
        static constexpr std::string_view RIGHT_AREA = "Right Area";
    };
    struct TEXT {
        static constexpr std::string_view GOLD_MINE_GUIDE_TITLE = "황금 광산을 만드세요!";
        static constexpr std::string_view GOLD_MINE_GUIDE_DESC =
            "선택한 땅을 즉시 딱뎀으로 점령하고, 그 땅의 방어력만큼 골드를 캐냅니다.";
        static constexpr std::string_view EXPLOSIVE_WAREHOUSE_GUIDE_TITLE = "화약고를 터뜨리세요!";
        static constexpr std::string_view EXPLOSIVE_WAREHOUSE_GUIDE_DESC =
            "선택한 땅과 그 가로줄과 세로줄을 폭파시켜 즉시 딱뎀으로 점령합니다.";
    };
    struct ANIMATOR_PARAMETER {
        static constexpr std::string_view START = "start";
    };
    // The event logged when the new-land card is shown, with the card's key as its parameter.
    struct ANALYTICS_EVENT {
        static constexpr std::string_view NEW_LAND = "NEW_LAND";
        static constexpr std::string_view LAND_TYPE_PARAM = "landType";
    };
};
