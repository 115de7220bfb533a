#pragma once
// The HUD's calls into controllers it cannot reach itself (the reward box, the stage start screen),
// and LinkHud, which hands the stage core, the hearts, the adverts, the scene flow and the board items
// what the HUD and the layout controller own. Each call is skipped while its hook is empty.
#include <cstdint>
#include <optional>

struct HudHooks {
    // RewardController.rewardTargetTimeStamp: when the reward box opens again; none without a reward box.
    std::optional<int64_t> (*rewardTargetTimeStamp)() = nullptr;
    // StartController.HideScreen: the stage start screen steps aside for the no-heart panel.
    void (*hideStartScreen)() = nullptr;
};

class HudLinks {
public:
    using Hooks = HudHooks;
    static inline Hooks hooks;

    [[nodiscard]] static std::optional<int64_t> RewardTargetTimeStamp() {
        return hooks.rewardTargetTimeStamp ? hooks.rewardTargetTimeStamp() : std::nullopt;
    }
    static void HideStartScreen() {
        if (hooks.hideStartScreen) hooks.hideStartScreen();
    }
};

void LinkHud();
