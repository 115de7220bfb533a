#pragma once
// The reward announcement: an overlay that fades in for a moment with a headline, the reward's picture
// and its amount, after a purchase or a random reward.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class AfterPurchaseEffectController : public engine::Behaviour {
    ENGINE_COMPONENT(AfterPurchaseEffectController)
public:
    struct AfterPurchaseCanvas {
        engine::Ref<engine::CanvasGroup> canvasGroup; // the whole screen
        engine::Ref<engine::GameObject> transform;    // the screen's root; its first child is the body

        struct UIImage {
            engine::Ref<engine::Image> heartReward;
            engine::Ref<engine::Image> goldMineReward;
            engine::Ref<engine::Image> dynamiteReward;
            engine::Ref<engine::Image> dashPoint;
        };
        struct UIText {
            engine::Ref<engine::Text> heartRewardAmount;
            engine::Ref<engine::Text> goldMineRewardAmount;
            engine::Ref<engine::Text> dynamiteRewardAmount;
        };
    };
    struct RewardSprite {
        std::string spHeart;
        std::string spDiamond;
        std::string spGoldMine;
        std::string spDynamite;
        std::string spPointYellow;
    };

    static constexpr float FADE_IN_SECONDS = 0.2f;
    static constexpr float HOLD_SECONDS = 1;
    static constexpr float FADE_OUT_SECONDS = 1;
    static constexpr float HEART_HEADLINE_HEIGHT = 41;
    static constexpr float REWARD_HEADLINE_HEIGHT = 45;
    // Children of the body from this one on are switched off at every announcement: the reward pictures.
    static constexpr int FIRST_REWARD_CHILD = 3;
    static constexpr int EFFECT_IMAGE_CHILD = 4;

    AfterPurchaseCanvas afterPurchaseEffectCanvas;
    AfterPurchaseCanvas::UIImage uiImage;
    AfterPurchaseCanvas::UIText uiText;
    RewardSprite rewardSprite;

    // Set when the screen starts.
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::Text> effectText;
    engine::Ref<engine::GameObject> effectImage;

    // The screen's own set-up: the body, its headline, the extra picture, and the screen made transparent.
    void Awake() override;

    // Announces a reward of type "0" (hearts bought), "2" (three stars), "3" (special stage), "5" (gold
    // mines bought) or "6" (explosive warehouses bought); a new announcement stops the one before.
    void ShowScreen(std::string_view type, int targetAmount);
    // The heart picture takes the picture of the reward last granted (ProductController.rewardType).
    void SetRewardSprite();
    // Slides the heart shop out, if the scene has one.
    void HideHeartShopController();

private:
    engine::TweenRef fade_;
};
