/*
 * Gathers the fixed texts, and a few numbers, that the stage code uses to name scenes, objects,
 * land types, animator triggers and stored keys. The nested structs serve as namespaces and hold
 * no state. The texts are matched by exact content, so a change in case or spacing breaks the
 * match at run time without a compile error.
 */
#pragma once
// Constant texts of a stage, in nested groups.
#include <string_view>

// Static constexpr members are implicitly inline, so several source files can include this header
// without duplicate definitions. A view converts to std::string just explicitly, which is why
// callers wrap it where an owning string is needed.
struct Constants {
    // AnimateLastBlock passes these as trigger names, so they must equal the parameters of the
    // castle's animator.
    struct LAST_BLOCK_STATE {
        static constexpr std::string_view IS_NORMAL = "isNormal";
        static constexpr std::string_view IS_CLICKABLE = "isClickable";
        static constexpr std::string_view IS_DESTROYABLE = "isDestroyable";
        static constexpr std::string_view IS_DYING = "isDying";
    };
    // Names of places on the board, understood by GetOneBlock. LAST_BLOCK here is a different text
    // from the one in BLOCK_TYPE, and swapping the two makes a comparison fail.
    struct TYPE {
        static constexpr std::string_view LAST_BLOCK = "lastBlock";
        static constexpr std::string_view FIRST_BLOCK = "firstBlock";
        static constexpr std::string_view MIDDLE_BLOCK = "middleBlock";
        static constexpr std::string_view LEFT_MIDDLE_BLOCK = "leftMiddleBlock";
        static constexpr std::string_view BOTTOM_MIDDLE_BLOCK = "bottomMiddleBlock";
    };
    // RaiseBlock finds a land's frame by BACKGROUND_IMAGE_WRAPPER; if the child has another name,
    // the frame step is skipped silently.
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
        static constexpr std::string_view BACKGROUND_IMAGE = "Background Image";
        static constexpr std::string_view LAST_BLOCK_OVAL = "Last Block Oval";
        static constexpr std::string_view DDACK = "Ddack";
        static constexpr std::string_view DEM = "Dem";
        static constexpr std::string_view WIZARD_IMAGE = "Wizard Image";
        static constexpr std::string_view ARMY_IMAGE = "Army Image";
        static constexpr std::string_view MINT_ARROW = "Mint Arrow";
        static constexpr std::string_view STAGE_INTRO = "Stage Intro";
        static constexpr std::string_view STAGE_NUMBER = "Stage Number";
        static constexpr std::string_view NO_DIAMOND_POPUP = "No Diamond Popup";
    };
    // Land types, the texts kept in Block.blocksType.
    struct BLOCK_TYPE {
        // These texts also go into the saved board and come back through SetBlockType, so
        // rewording one leaves earlier saves with a type that no longer matches.
        static constexpr std::string_view NORMAL = "";
        static constexpr std::string_view LAST_BLOCK = "마왕성";
        static constexpr std::string_view MINE = "광산";
        static constexpr std::string_view DUNGEON = "던전";
        static constexpr std::string_view ARMY = "용병";
        static constexpr std::string_view HORIZONTAL = "기병대";
        static constexpr std::string_view VERTICAL = "공습";
        static constexpr std::string_view BOMB = "폭탄";
        static constexpr std::string_view WIZARD = "마법사";
        static constexpr std::string_view RELICS = "유물";
    };
    // RaiseBlock compares against these to choose the frame picture of a highlighted land.
    struct ITEM_TYPE {
        static constexpr std::string_view GOLD_MINE = "GOLD_MINE";
        static constexpr std::string_view EXPLOSIVE_WAREHOUSE = "EXPLOSIVE_WAREHOUSE";
    };
    struct ANIMATOR_PARAMETER {
        static constexpr std::string_view IS_CLICKED = "isClicked";
        static constexpr std::string_view IS_ANIMATED = "isAnimated";
    };
    // Renaming a key makes the value already stored under the old one unreachable.
    // CURRENT_LEVEL_NUMBER is deleted when the application quits.
    struct PREFERENCE_KEY {
        static constexpr std::string_view CURRENT_LEVEL_NUMBER = "currentLevelNumber";
        static constexpr std::string_view LEVEL_CYCLED = "LevelCycled";
        static constexpr std::string_view SOUND = "sound";
        static constexpr std::string_view USED_MALDIVES_DICE = "used-maldivesdice";
    };
    struct ANALYTICS_EVENT {
        static constexpr std::string_view LEVEL_START = "LEVEL_START";
        static constexpr std::string_view LEVEL_FAIL = "LEVEL_FAIL";
        static constexpr std::string_view LEVEL_QUIT = "LEVEL_QUIT";
        static constexpr std::string_view TUTORIAL_COMPLETE = "TUTORIAL_COMPLETE";
        // The name of a parameter rather than an event: LEVEL_START is logged with the stage
        // number under it.
        static constexpr std::string_view LEVEL_PARAM = "level";
    };
    // Hearts come back by themselves up to this count; grants may go beyond it.
    static constexpr int HEART_MAX_CHARGE_COUNT = 5;
    // The turn counter reads as the count followed by this word ("3턴").
    static constexpr std::string_view TURN_SUFFIX = "턴";
    // Compared with the active scene. SetBoardType gives a scene other than LEVEL the 3 x 3 board.
    struct SCENE_NAME {
        static constexpr std::string_view MAP_SYSTEM = "Map System";
        static constexpr std::string_view LEVEL = "Level";
        static constexpr std::string_view TUTORIAL = "Tutorial";
    };
};
