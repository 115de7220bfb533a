/*
 * Shows the player what a purchase or reward brought: a headline, a picture and an amount that
 * fade in, hold and fade out. Awake finds the body, headline and extra picture under the canvas
 * and makes the canvas transparent. ShowScreen then resets the body, fills in the parts for the
 * given type and starts the fade, whose handle is kept so that the next call can stop it. The
 * heart's picture and amount also serve the random rewards, so their sprite is chosen anew on
 * these calls.
 */
#include "shops/AfterPurchaseEffectController.h"

#include "engine/core/World.h"
#include "progress/RewardDraw.h"
#include "shops/HeartShopController.h"
#include "shops/ShopNames.h"

namespace {

using Type = ShopNames::ANNOUNCEMENT;

// An empty reference is passed over, so a scene that lacks one of the pictures still shows the
// rest.
void Switch(const engine::Ref<engine::Image>& picture, bool on) {
    if (engine::Image* image = picture.Get()) image->gameObject->SetActive(on);
}

void Write(const engine::Ref<engine::Text>& text, int amount) {
    if (engine::Text* t = text.Get()) t->text = "+" + std::to_string(amount);
}

} // namespace

void AfterPurchaseEffectController::Awake() {
    engine::GameObject* root = afterPurchaseEffectCanvas.transform.Get();
    // The lookup goes by child order: the canvas's first child is the body, and EFFECT_IMAGE_CHILD
    // is an index within it. Reordering them in the scene changes what is found.
    if (root && root->transform.ChildCount() > 0) {
        engine::GameObject* bodyObject = root->transform.GetChild(0)->gameObject;
        body = bodyObject->Handle();
        effectText = engine::RefOf(bodyObject->GetComponentInChildren<engine::Text>(true));
        if (engine::Transform* extra = bodyObject->transform.GetChild(EFFECT_IMAGE_CHILD))
            effectImage = extra->gameObject->Handle();
    }
    if (engine::CanvasGroup* group = afterPurchaseEffectCanvas.canvasGroup.Get()) group->alpha = 0;
}

void AfterPurchaseEffectController::ShowScreen(std::string_view type, int targetAmount) {
    // The old fade is stopped first, or two sequences would drive the same alpha. The new one
    // starts from whatever alpha the old one left.
    fade_.Kill();
    if (engine::GameObject* b = body.Get()) {
        const auto& children = b->transform.Children();
        // Hides rewards left from an earlier call. Children before FIRST_REWARD_CHILD are kept, so
        // rewards must come after them.
        for (size_t i = FIRST_REWARD_CHILD; i < children.size(); ++i)
            if (children[i]->gameObject->ActiveSelf()) children[i]->gameObject->SetActive(false);
    }
    if (engine::Image* point = uiImage.dashPoint.Get()) point->sprite = rewardSprite.spPointYellow;

    auto headline = [this](std::string_view text, float height) {
        engine::Text* t = effectText.Get();
        if (!t) return;
        t->text = std::string(text);
        // Only the height changes with the type; x and z stay as the scene placed them.
        engine::Vec3& at = t->transform().localPosition;
        at = {at.x, height, at.z};
    };
    if (type == Type::HEART) {
        headline(ShopNames::TEXT::HEART_CHARGED, HEART_HEADLINE_HEIGHT);
        if (engine::Image* heart = uiImage.heartReward.Get()) heart->sprite = rewardSprite.spHeart;
        Switch(uiImage.heartReward, true);
        Write(uiText.heartRewardAmount, targetAmount);
    } else if (type == Type::THREE_STARS || type == Type::SPECIAL_STAGE) {
        headline(
            type == Type::THREE_STARS ? ShopNames::TEXT::THREE_STARS_REWARD : ShopNames::TEXT::SPECIAL_STAGE_REWARD,
            REWARD_HEADLINE_HEIGHT);
        SetRewardSprite();
        Switch(uiImage.heartReward, true);
        // a random reward is always one of its kind, whatever amount is asked
        Write(uiText.heartRewardAmount, 1);
    } else if (type == Type::GOLD_MINE) {
        headline(ShopNames::TEXT::GOLD_MINE_CHARGED, REWARD_HEADLINE_HEIGHT);
        Switch(uiImage.goldMineReward, true);
        Write(uiText.goldMineRewardAmount, targetAmount);
    } else if (type == Type::EXPLOSIVE_WAREHOUSE) {
        headline(ShopNames::TEXT::EXPLOSIVE_WAREHOUSE_CHARGED, REWARD_HEADLINE_HEIGHT);
        Switch(uiImage.dynamiteReward, true);
        Write(uiText.dynamiteRewardAmount, targetAmount);
    }

    engine::CanvasGroup* group = afterPurchaseEffectCanvas.canvasGroup.Get();
    if (!group) return;
    // This also runs for a type none of the branches knows; the screen then fades in with no
    // reward and the previous headline.
    engine::Sequence sequence = engine::Tweens::NewSequence(group->gameObject->Id());
    sequence.Append(engine::Tweens::Fade(*group, 1, FADE_IN_SECONDS))
        .AppendInterval(HOLD_SECONDS)
        .Append(engine::Tweens::Fade(*group, 0, FADE_OUT_SECONDS).SetEase(engine::Ease::Linear));
    fade_ = sequence;
}

void AfterPurchaseEffectController::SetRewardSprite() {
    engine::Image* heart = uiImage.heartReward.Get();
    if (!heart) return;
    const RewardSprite& r = rewardSprite;
    // When no picture comes back, the sprite stays as it was.
    if (const std::string* granted = GrantedRewardPicture({r.spHeart, r.spDiamond, r.spGoldMine, r.spDynamite}))
        heart->sprite = *granted;
}

void AfterPurchaseEffectController::HideHeartShopController() {
    // The search includes inactive objects, so a shop that is already switched off is found too.
    if (auto* shop = engine::World::Get().FindObjectOfType<HeartShopController>(true))
        shop->ToggleHeartShopCanvas(false);
}
