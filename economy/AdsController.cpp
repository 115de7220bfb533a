/*
 * Runs rewarded videos from request to reward. PlayAds notes which reward is wanted and shows the
 * video; the service's callbacks come in through one file-local listener, which passes them to the
 * surviving instance. A finished video queues GrantReward as an event step, and that step picks
 * the reward from the noted type. The instance, the initialised flag and the reward type are
 * static, so they are shared across scene copies and cleared together by ResetStatics.
 */
#include "economy/AdsController.h"

#include "core/ResetDiceController.h"
#include "economy/EconomyLinks.h"
#include "economy/NewHeartController.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"

namespace {

// Registered with the service once a run; it speaks to whichever instance survives.
class ServiceListener final : public engine::Ads::Listener {
public:
    // The instance is read afresh on each callback, so one that arrives while no instance exists
    // is dropped.
    void OnVideoReady(std::string_view placement) override {
        if (AdsController* ads = AdsController::instance.Get()) ads->OnVideoReady(placement);
    }
    void OnVideoStarted(std::string_view placement) override {
        if (AdsController* ads = AdsController::instance.Get()) ads->OnVideoStarted(placement);
    }
    void OnVideoFinished(std::string_view placement, engine::Ads::Result result) override {
        if (AdsController* ads = AdsController::instance.Get()) ads->OnVideoFinished(placement, result);
    }
    void OnAdsError(std::string_view message) override {
        if (AdsController* ads = AdsController::instance.Get()) ads->OnAdsError(message);
    }
};

// One object for the whole process, so ResetStatics removes the same address that Start added.
ServiceListener& Listener() {
    static ServiceListener listener;
    return listener;
}

// A filled reference is kept; only an empty one costs a scene search.
template <class T>
void LookUp(engine::Ref<T>& ref) {
    if (!ref) ref = engine::RefOf(engine::World::Get().FindObjectOfType<T>());
}

} // namespace

// The constant exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] static const bool adsStaticsRegistered = engine::StaticState::Register(&AdsController::ResetStatics);

void AdsController::ResetStatics() {
    // Goes together with clearing isIntitialized: the next Start adds the listener again, so the
    // old registration has to go first.
    engine::Services::Ads().RemoveListener(&Listener());
    instance.Reset();
    isIntitialized = false;
    rewardType.clear();
}

void AdsController::Awake() {
    // The first instance to wake wins; a later copy destroys its own object and leaves the statics
    // untouched.
    if (AdsController* first = instance.Get(); first && first != this) {
        engine::World::Get().Destroy(gameObject);
        return;
    }
    instance = SelfRef(this);
    engine::World::Get().DontDestroyOnLoad(gameObject);
    // A gameId that is already set wins over the device setting, and the default serves only when
    // the setting has no value.
    if (gameId.empty()) gameId = engine::Settings::Get(GAME_ID_SETTING, DEFAULT_GAME_ID);
}

void AdsController::Start() {
    if (instance.Get() != this) return;
    LookUpReferences();
    if (isIntitialized) return;
    isIntitialized = true;
    engine::Ads& service = engine::Services::Ads();
    // The listener is added before Initialize so that no early report from the service is missed.
    service.AddListener(&Listener());
    service.Initialize(gameId, false);
}

void AdsController::OnDestroy() {
    // A discarded copy also passes through here, and it must not clear the survivor's reference.
    if (instance.Get() == this) instance.Reset();
}

void AdsController::PlayAds(std::string_view reward) {
    if (isReady) {
        // Stored before Show, because the finish callback carries only the placement and the
        // result, not the reward.
        rewardType = reward;
        engine::Services::Ads().Show(PLACEMENT);
        return;
    }
    engine::Log::Info("ads: no video is ready for " + std::string(reward));
    EconomyLinks::ShowToast(NO_VIDEO_TOAST, 1);
}

void AdsController::OnVideoReady(std::string_view placement) {
    if (placement == PLACEMENT) isReady = true;
}

void AdsController::OnVideoFinished(std::string_view placement, engine::Ads::Result result) {
    if (result != engine::Ads::Result::FINISHED) {
        bool skipped = result == engine::Ads::Result::SKIPPED;
        engine::Log::Info(std::string("ads: the video for ") + rewardType + (skipped ? " was skipped" : " failed") +
                          "; no reward");
        // The flag is captured by value since the step may run after this call has returned. A
        // skipped video gets its own toast; any other unfinished result shares the no-video one.
        engine::Engine::DispatchInput([skipped] { EconomyLinks::ShowToast(skipped ? SKIPPED_TOAST : NO_VIDEO_TOAST, 1); });
        return;
    }
    engine::Services::Analytics().Log(
        AD_COMPLETE_EVENT, {{"placement", std::string(placement)}, {"rewarded", "true"}, {"rewardType", rewardType}});
    // The service may call from outside any frame; the reward runs as an event step, so the scene
    // loads it asks for wait for its end.
    engine::Engine::DispatchInput([this] { GrantReward(); });
}

void AdsController::OnAdsError(std::string_view message) { engine::Log::Warn("ads: " + std::string(message)); }

void AdsController::LookUpReferences() {
    LookUp(newHeartController);
    LookUp(resetDiceController);
}

void AdsController::GrantReward() {
    // The scene may have changed since Start, so references that are gone are looked up again
    // before use.
    LookUpReferences();
    if (rewardType == AD_REWARD_TYPE::GET_REWARD_ITEM) {
        EconomyLinks::ShowRewardEffect();
    } else if (rewardType == AD_REWARD_TYPE::GET_ALL_DICES) {
        EconomyLinks::HideNoDiceNoCoinScreen();
        // Without a dice controller the screen still closes; only the re-roll is left out.
        if (ResetDiceController* dice = resetDiceController.Get()) {
            dice->AbleResetDiceButton();
            dice->ResetDices();
        }
    } else if (rewardType == AD_REWARD_TYPE::LOAD_CLICKED_MAP) {
        // the stage entered spends this heart
        if (NewHeartController* hearts = newHeartController.Get()) hearts->AddHeartAmount(1);
        EconomyLinks::OnClickMap();
    } else if (rewardType == AD_REWARD_TYPE::LOAD_LEVEL_SCENE) {
        if (NewHeartController* hearts = newHeartController.Get()) hearts->AddHeartAmount(1);
        if (EconomyLinks::IsGoingToNextLevel()) {
            EconomyLinks::LoadNextLevel();
            // Cleared once used, so a later LOAD_LEVEL_SCENE reward reloads the current scene
            // unless the flag is set again.
            EconomyLinks::SetIsGoingToNextLevel(false);
        } else {
            EconomyLinks::LoadCurrentScene();
        }
    } else {
        engine::Log::Warn("ads: \"" + rewardType + "\" names no reward; nothing granted");
    }
}
