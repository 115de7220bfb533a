#pragma once
// The reward box's reward effect: shown once a video for the box was watched, it opens with a flourish, draws
// one random reward and grants it at once; its collect button hides it and closes the box for 900 s.
#include <string>

#include "core/ControllerManager.h"
#include "engine/routine/Routine.h"
#include "progress/RewardDraw.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
} // namespace engine

namespace RewardEffect {
struct UICanvasGroup {
    engine::Ref<engine::CanvasGroup> beforeReward, afterReward;
};
struct UITransform {
    engine::Ref<engine::GameObject> rewardItem;
};
struct UIImage {
    engine::Ref<engine::Image> rewardItem;
};
struct UISprite {
    std::string heart, diamond, goldMine, dynamite;
};
struct UIObject {
    engine::Ref<engine::GameObject> background;
};
struct UIAnimator {
    engine::Ref<engine::Animator> box;
};
} // namespace RewardEffect

class RewardEffectController : public ControllerManager {
    ENGINE_COMPONENT(RewardEffectController)
public:
    static constexpr float OPEN_WAIT = 1.4f;
    static constexpr float OPEN_TIME = 0.3f;
    static constexpr float OPENED_SCALE = 1.1f;
    static constexpr float OPENED_HEIGHT = 18.62f;
    static constexpr float CLOSED_SCALE = 0.9f;
    static constexpr float CLOSED_HEIGHT = 37;

    RewardEffect::UICanvasGroup uiCanvasGroup;
    RewardEffect::UITransform uiTransform;
    RewardEffect::UIImage uiImage;
    RewardEffect::UISprite uiSprite;
    RewardEffect::UIObject uiObject;
    RewardEffect::UIAnimator uiAnimator;
    // The heart controller, the diamond wallet and the item controller, in the order the draw uses.
    RewardSources productControllers;

    // Becoming visible: the flourish, and the reward drawn, granted and saved at once with the box closed.
    void OnEnable() override;
    void OnDisable() override;

    void AnimateRewardEffect();
    void SetRewardType();
    // Bound to the collect button: puts the effect away.
    void OnClickGettingReward();

private:
    engine::Routine OpenAfterWaiting();
    // Whether the opened state takes touches (its collect button is in it).
    void SetAfterRewardShown(bool shown);
};
