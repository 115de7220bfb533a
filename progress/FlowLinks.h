#pragma once
// The scene flow's calls into controllers of the folders above it: the pause screen, the layout
// controller's start button and heart-use animation, and the reward announcement. The owning folder fills
// its hooks when the game is linked together; each call is skipped while its hook is empty.
#include <string_view>
#include <utility>

struct FlowHooks {
    void (*hidePauseScreen)() = nullptr;
    void (*deactiveStartButton)() = nullptr;
    void (*activeHeartUseAnimation)() = nullptr;
};

class FlowLinks {
public:
    using Hooks = FlowHooks;
    static inline Hooks hooks;

    static void HidePauseScreen() { Call(hooks.hidePauseScreen); }
    static void DeactiveStartButton() { Call(hooks.deactiveStartButton); }
    static void ActiveHeartUseAnimation() { Call(hooks.activeHeartUseAnimation); }

private:
    template <class Hook, class... Args>
    static void Call(Hook hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
};
