#pragma once
// The map's and the results' calls into panels of the shops' folder: the reward announcement screen and the
// heart shop. The owning folder fills its hooks when the game is linked together; each call is skipped while
// its hook is empty, as a scene without the panel skips the step.
#include <string_view>
#include <utility>

struct PanelHooks {
    // The reward announcement screen: AfterPurchaseEffectController.ShowScreen(type, targetAmount).
    void (*showAfterPurchaseScreen)(std::string_view type, int targetAmount) = nullptr;
    // The heart shop slides in or out: HeartShopController.ToggleHeartShopCanvas(isShown), if the scene has one.
    void (*toggleHeartShopCanvas)(bool isShown) = nullptr;
};

class PanelLinks {
public:
    using Hooks = PanelHooks;
    static inline Hooks hooks;

    // The announcement types of the stage results.
    struct ANNOUNCEMENT {
        static constexpr std::string_view THREE_STARS = "2";
        static constexpr std::string_view SPECIAL_STAGE = "3";
    };

    static void ShowAfterPurchaseScreen(std::string_view type, int targetAmount) {
        Call(hooks.showAfterPurchaseScreen, type, targetAmount);
    }
    static void ToggleHeartShopCanvas(bool isShown) { Call(hooks.toggleHeartShopCanvas, isShown); }

private:
    template <class Hook, class... Args>
    static void Call(Hook hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
};
