#include "progress/RewardEffectController.h"

#include "audio/EffectSoundController.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/StoreTransaction.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "progress/RewardController.h"

namespace {

void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (engine::CanvasGroup* g = group.Get()) g->alpha = alpha;
}

} // namespace

void RewardEffectController::OnEnable() {
    // the background was hidden when the last reward was collected
    if (engine::GameObject* background = uiObject.background.Get()) background->SetActive(true);
    AnimateRewardEffect();
    SetRewardType();
}

// Ends an opening that is still waiting, so it can't reveal the reward on a screen already hidden.
void RewardEffectController::OnDisable() { StopAllCoroutines(); }

// Switches input along with visibility: a group with alpha 0 could otherwise still take touches.
void RewardEffectController::SetAfterRewardShown(bool shown) {
    if (engine::CanvasGroup* after = uiCanvasGroup.afterReward.Get()) {
        after->interactable = shown;
        after->blocksRaycasts = shown;
    }
}

void RewardEffectController::AnimateRewardEffect() {
    SetAfterRewardShown(false);
    StartCoroutine(OpenAfterWaiting());
}

// Everything after the wait runs in one go: the closed picture vanishes at once, while the fade,
// the growth and the rise share OPEN_TIME and run together. Input is taken from the start of the
// fade, not its end.
engine::Routine RewardEffectController::OpenAfterWaiting() {
    co_await engine::Wait(OPEN_WAIT);
    SetAlpha(uiCanvasGroup.beforeReward, 0);
    if (EffectSoundController* sounds = EffectSoundController::instance.Get())
        sounds->PlaySoundByName(EffectSoundController::SOUND_NAME::GET_REWARD_ITEM);
    if (engine::CanvasGroup* after = uiCanvasGroup.afterReward.Get()) engine::Tweens::Fade(*after, 1, OPEN_TIME);
    SetAfterRewardShown(true);
    if (engine::GameObject* item = uiTransform.rewardItem.Get()) {
        engine::Tweens::Scale(item->transform, OPENED_SCALE, OPEN_TIME);
        engine::Tweens::LocalMoveY(item->transform, OPENED_HEIGHT, OPEN_TIME);
    }
}

// The reward and the box it came from are saved together: a game closed before the collect button keeps the
// reward and finds the box closed, never open again for a second one.
void RewardEffectController::SetRewardType() {
    {
        engine::StoreTransaction transaction = engine::Services::Transaction();
        GrantRandomReward(productControllers);
        RewardController* box = InSlotOrScene(ControllerManager::rewardController);
        if (box) {
            box->SetRewardTargetTimeStamp();
            (void)box->SaveReward();
        }
        if (!transaction.Commit()) engine::Log::Error("reward box: the reward and the closed box could not be saved");
    }
    engine::Image* picture = uiImage.rewardItem.Get();
    if (!picture) return;
    if (const std::string* granted =
            GrantedRewardPicture({uiSprite.heart, uiSprite.diamond, uiSprite.goldMine, uiSprite.dynamite}))
        picture->sprite = *granted;
}

void RewardEffectController::OnClickGettingReward() {
    gameObject->SetActive(false);
    if (engine::GameObject* background = uiObject.background.Get()) background->SetActive(false);
    SetAlpha(uiCanvasGroup.beforeReward, 1);
    SetAlpha(uiCanvasGroup.afterReward, 0);
    SetAfterRewardShown(false);
    if (engine::GameObject* item = uiTransform.rewardItem.Get()) {
        engine::Tweens::Kill(item->Id()); // an opening still under way would undo the reset
        item->transform.localScale = {CLOSED_SCALE, CLOSED_SCALE, 1};
        engine::Tweens::LocalMoveY(item->transform, CLOSED_HEIGHT, OPEN_TIME);
    }
    // the box was closed as the reward was granted
}
