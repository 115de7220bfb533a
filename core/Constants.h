#pragma once
// Constant texts of a stage, in nested groups.
#include <string_view>

struct Constants {
    struct LAST_BLOCK_STATE {
        static constexpr std::string_view IS_NORMAL = "isNormal";
        static constexpr std::string_view IS_CLICKABLE = "isClickable";
        static constexpr std::string_view IS_DESTROYABLE = "isDestroyable";
        static constexpr std::string_view IS_DYING = "isDying";
    };
    struct TYPE {
        static constexpr std::string_view LAST_BLOCK = "lastBlock";
        static constexpr std::string_view FIRST_BLOCK = "firstBlock";
        static constexpr std::string_view MIDDLE_BLOCK = "middleBlock";
        static constexpr std::string_view LEFT_MIDDLE_BLOCK = "leftMiddleBlock";
        static constexpr std::string_view BOTTOM_MIDDLE_BLOCK = "bottomMiddleBlock";
    };
    struct GAME_OBJECT_NAME {
        static constexpr std::string_view DICES = "Dices";
        static constexpr std::string_view NUMBER_TEXT = "Number Text";
        static constexpr std::string_view IMAGE = "Image";
        static constexpr std::string_view BACKGROUND_IMAGE_WRAPPER = "Background Image Wrapper";
        struct STAGE {
            static constexpr std::string_view CLONED_BLOCK = "Block(Clone)";
            static constexpr std::string_view COST_IMAGE = "Cost Image";
            static constexpr std::string_view MONEY_TEXT = "Money Text";
            static constexpr std::string_view MONEY_AREA = "Money Area";
            static constexpr std::string_view COST_ICON = "Cost Icon";
            static constexpr std::string_view COST_TEXT = "Cost Text";
            static constexpr std::string_view ATTACK_POWER_TEXT = "Attack Power Text";
        };
    };
    struct SCENE_NAME {
        static constexpr std::string_view MAP_SYSTEM = "Map System";
        static constexpr std::string_view LEVEL = "Level";
        static constexpr std::string_view TUTORIAL = "Tutorial";
    };
};
