#pragma once
// The stage's calls into controllers that the folders above the core own (sound, tutorial, items,
// results, layout, land cards, the scene flow, the special lands, the no-dice screen, the saved
// board). The owning folder fills its hooks when the game is linked together (scenes/); each call
// is skipped while its hook is empty, just as a missing controller skips the step that needs it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/LayoutRecord.h"

class Block;

// Filled by the folder that owns each controller; empty means the call is skipped.
struct StageHooks {
    int (*dialogueTurn)() = nullptr;
    void (*applyDialogue)() = nullptr;

    void (*playSound)(std::string_view soundName) = nullptr;
    void (*stopMusic)(std::string_view musicName) = nullptr;

    std::string (*chosenItemType)() = nullptr;
    void (*getItemReward)(Block& block) = nullptr;
    void (*getSpecialBlockReward)(Block& block) = nullptr;

    void (*setTooltipInfo)(Block& block) = nullptr;
    void (*toggleTooltip)(Block& block) = nullptr;
    void (*showTooltip)(Block& block) = nullptr;
    void (*closeTooltip)(Block& block) = nullptr;
    void (*hideTooltip)(Block& block) = nullptr;

    void (*updateFactor01)() = nullptr;
    void (*updateFactor02)() = nullptr;
    void (*updateFactor03)() = nullptr;
    void (*updateStarsStatisticDisplay)() = nullptr;

    void (*updateBackgroundImage)() = nullptr;
    void (*updateBlocksNumberColor)() = nullptr;

    bool (*openNewLandCard)(std::string_view landKey) = nullptr;
    bool (*openGuide)(std::string_view guideType) = nullptr;

    int (*restrictedMapCount)() = nullptr;

    int (*currentLevelNumber)() = nullptr;
    void (*toggleNoDiceNoCoinScreen)() = nullptr;
    void (*increaseLastBlockGage)() = nullptr;
    void (*setSpeicialBlocks)(const std::optional<LayoutRecord>& record, bool placing) = nullptr;
    bool (*loadSavedBoard)(int level, std::vector<std::string>& texts, std::vector<std::string>& types) = nullptr;
    void (*saveBoard)(int level, const std::vector<std::string>& types,
                      const std::vector<std::string>& texts) = nullptr;
};

class StageLinks {
public:
    using Hooks = StageHooks;
    static inline Hooks hooks;

    // The tutorial's dialogue turn; 0 when there is no tutorial dialogue.
    [[nodiscard]] static int DialogueTurn() { return hooks.dialogueTurn ? hooks.dialogueTurn() : 0; }
    static void ApplyDialogue() { Call(hooks.applyDialogue); }

    static void PlaySound(std::string_view soundName) { Call(hooks.playSound, soundName); }
    static void StopMusic(std::string_view musicName) { Call(hooks.stopMusic, musicName); }

    // The board item being aimed ("GOLD_MINE", "EXPLOSIVE_WAREHOUSE"), "" when none.
    [[nodiscard]] static std::string ChosenItemType() { return hooks.chosenItemType ? hooks.chosenItemType() : ""; }
    static void GetItemReward(Block& block) { Call(hooks.getItemReward, block); }
    // What a taken special land gives: board and dice effects, or an item in a slot.
    static void GetSpecialBlockReward(Block& block) { Call(hooks.getSpecialBlockReward, block); }

    // A land's tooltip: filled from its type, opened and closed by touch, closed by the dice, hidden by pause.
    static void SetTooltipInfo(Block& block) { Call(hooks.setTooltipInfo, block); }
    static void ToggleTooltip(Block& block) { Call(hooks.toggleTooltip, block); }
    static void ShowTooltip(Block& block) { Call(hooks.showTooltip, block); }
    static void CloseTooltip(Block& block) { Call(hooks.closeTooltip, block); }
    static void HideTooltip(Block& block) { Call(hooks.hideTooltip, block); }

    // Results counters: perfect hits, captures, turns; and the stars at the win.
    static void UpdateFactor01() { Call(hooks.updateFactor01); }
    static void UpdateFactor02() { Call(hooks.updateFactor02); }
    static void UpdateFactor03() { Call(hooks.updateFactor03); }
    static void UpdateStarsStatisticDisplay() { Call(hooks.updateStarsStatisticDisplay); }

    // The won look of the stage screen.
    static void UpdateBackgroundImage() { Call(hooks.updateBackgroundImage); }
    static void UpdateBlocksNumberColor() { Call(hooks.updateBlocksNumberColor); }

    // The new-land card and the guide panel; false when the scene has none.
    static bool OpenNewLandCard(std::string_view landKey) {
        return hooks.openNewLandCard && hooks.openNewLandCard(landKey);
    }
    static bool OpenGuide(std::string_view guideType) { return hooks.openGuide && hooks.openGuide(guideType); }

    // Stages on one page of the map.
    [[nodiscard]] static int RestrictedMapCount() { return hooks.restrictedMapCount ? hooks.restrictedMapCount() : 20; }

    // The stage being played, as the scene flow passed it on; 0 without a scene flow.
    [[nodiscard]] static int CurrentLevelNumber() { return hooks.currentLevelNumber ? hooks.currentLevelNumber() : 0; }
    // Shows the no-dice-no-coin screen when the dice and the gold are spent, hides it otherwise.
    static void ToggleNoDiceNoCoinScreen() { Call(hooks.toggleNoDiceNoCoinScreen); }
    // The castle's defence rises by one.
    static void IncreaseLastBlockGage() { Call(hooks.increaseLastBlockGage); }
    // The special land placement, handed the stage's record; placing false only notes it (a restored board).
    static void SetSpeicialBlocks(const std::optional<LayoutRecord>& record, bool placing) {
        Call(hooks.setSpeicialBlocks, record, placing);
    }
    // The board saved for a stage; false when none was saved.
    static bool LoadSavedBoard(int level, std::vector<std::string>& texts, std::vector<std::string>& types) {
        return hooks.loadSavedBoard && hooks.loadSavedBoard(level, texts, types);
    }
    static void SaveBoard(int level, const std::vector<std::string>& types, const std::vector<std::string>& texts) {
        Call(hooks.saveBoard, level, types, texts);
    }

private:
    template <class Hook, class... Args>
    static void Call(Hook hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
};
