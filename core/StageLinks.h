#pragma once
// The stage's calls into controllers that other parts of the game own (sound, tutorial, items,
// results, layout, land cards). Each call is skipped while its controller is not in the game,
// just as a missing controller skips the step that needs it.
#include <string>
#include <string_view>

class Block;

class StageLinks {
public:
    // The tutorial's dialogue turn; 0 when there is no tutorial dialogue.
    [[nodiscard]] static int DialogueTurn();
    static void ApplyDialogue();

    static void PlaySound(std::string_view soundName);
    static void StopMusic(std::string_view musicName);

    // The board item being aimed ("GOLD_MINE", "EXPLOSIVE_WAREHOUSE"), "" when none.
    [[nodiscard]] static std::string ChosenItemType();
    static void GetItemReward(Block& block);

    // Results counters: perfect hits, captures, turns; and the stars at the win.
    static void UpdateFactor01();
    static void UpdateFactor02();
    static void UpdateFactor03();
    static void UpdateStarsStatisticDisplay();

    // The won look of the stage screen.
    static void UpdateBackgroundImage();
    static void UpdateBlocksNumberColor();

    // The new-land card and the guide panel; false when the scene has none.
    static bool OpenNewLandCard(std::string_view landKey);
    static bool OpenGuide(std::string_view guideType);

    // Stages on one page of the map.
    [[nodiscard]] static int RestrictedMapCount();
};
