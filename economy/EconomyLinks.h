#pragma once
// The hearts', diamonds' and adverts' calls into controllers of the folders above or beside them: the
// HUD, the no-dice-no-coin screen, the scene flow and the map, the saved diamonds. The owning folder
// fills its hooks when the game is linked together; each call is skipped (with its default) while its
// hook is empty, as a missing controller skips the step that needs it.
#include <optional>
#include <string_view>
#include <utility>

struct EconomyHooks {
    // The HUD: the no-heart panel, a toast of lineCount lines, the reward box's reward effect.
    void (*toggleNoHeartCanvas)(bool isShown) = nullptr;
    void (*showToast)(std::string_view description, int lineCount) = nullptr;
    void (*showRewardEffect)() = nullptr;

    void (*hideNoDiceNoCoinScreen)() = nullptr;

    // The scene flow and the map.
    bool (*isGoingToNextLevel)() = nullptr;
    void (*setIsGoingToNextLevel)(bool isGoingToNextLevel) = nullptr;
    void (*loadNextLevel)() = nullptr;
    void (*loadCurrentScene)() = nullptr;
    void (*onClickMap)() = nullptr;

    // The saved diamonds, 0 when none were saved.
    int (*loadDiamondAmount)() = nullptr;
    void (*saveDiamondAmount)(int targetAmount) = nullptr;
};

class EconomyLinks {
public:
    using Hooks = EconomyHooks;
    static inline Hooks hooks;

    static void ToggleNoHeartCanvas(bool isShown) { Call(hooks.toggleNoHeartCanvas, isShown); }
    // False when there is no HUD to show it.
    static bool ShowToast(std::string_view description, int lineCount) {
        if (!hooks.showToast) return false;
        hooks.showToast(description, lineCount);
        return true;
    }
    static void ShowRewardEffect() { Call(hooks.showRewardEffect); }

    static void HideNoDiceNoCoinScreen() { Call(hooks.hideNoDiceNoCoinScreen); }

    [[nodiscard]] static bool IsGoingToNextLevel() { return hooks.isGoingToNextLevel && hooks.isGoingToNextLevel(); }
    static void SetIsGoingToNextLevel(bool isGoingToNextLevel) {
        Call(hooks.setIsGoingToNextLevel, isGoingToNextLevel);
    }
    static void LoadNextLevel() { Call(hooks.loadNextLevel); }
    static void LoadCurrentScene() { Call(hooks.loadCurrentScene); }
    // Enters the stage last chosen on the map.
    static void OnClickMap() { Call(hooks.onClickMap); }

    // None without a store to read.
    [[nodiscard]] static std::optional<int> LoadDiamondAmount() {
        if (!hooks.loadDiamondAmount) return std::nullopt;
        return hooks.loadDiamondAmount();
    }
    static void SaveDiamondAmount(int targetAmount) { Call(hooks.saveDiamondAmount, targetAmount); }

private:
    template <class Hook, class... Args>
    static void Call(Hook hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
};

// Gives the registry the slots of the heart controller and the diamond wallet.
void LinkEconomy();
