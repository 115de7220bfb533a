#pragma once
// Rewarded adverts: asks the advertising service for a video, remembers which reward it is for, and
// grants that reward when the service reports the video was watched to its end. One instance lives
// for the whole run; the copies later scenes bring remove themselves.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/services/Ads.h"

class NewHeartController;
class ResetDiceController;

class AdsController : public engine::Behaviour {
    ENGINE_COMPONENT(AdsController)
public:
    // What a video can be watched for.
    struct AD_REWARD_TYPE {
        static constexpr std::string_view GET_REWARD_ITEM = "getRewardItem";
        static constexpr std::string_view GET_ALL_DICES = "getAllDices";
        static constexpr std::string_view LOAD_CLICKED_MAP = "LoadClickedMap";
        static constexpr std::string_view LOAD_LEVEL_SCENE = "LoadLevelScene";
    };
    static constexpr std::string_view PLACEMENT = "rewardedVideo";
    // The app's identifier at the advertising service is a device setting.
    static constexpr std::string_view GAME_ID_SETTING = "ads_game_id";
    static constexpr std::string_view DEFAULT_GAME_ID = "dicesiege";
    static constexpr std::string_view NO_VIDEO_TOAST = "광고를 불러오지 못했어요. 잠시 후에 다시 시도해주세요.";
    // A video left before its end earns nothing, and the player is told so.
    static constexpr std::string_view SKIPPED_TOAST = "광고를 끝까지 보지 않아 보상을 받지 못했어요.";
    static constexpr std::string_view AD_COMPLETE_EVENT = "AD_COMPLETE";

    static inline engine::Ref<AdsController> instance;
    // The service was initialised, and the listener registered, in this run.
    static inline bool isIntitialized = false;
    // The reward of the video asked for last.
    static inline std::string rewardType;
    static void ResetStatics(); // a fresh run

    // The service reported a video ready at the placement.
    bool isReady = false;
    std::string gameId;
    // Looked up again whenever missing or gone with their scene.
    engine::Ref<NewHeartController> newHeartController;
    engine::Ref<ResetDiceController> resetDiceController;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Plays a video for the reward; with none ready, the HUD's toast says so and nothing changes.
    void PlayAds(std::string_view reward);

    // Called by the advertising service.
    void OnVideoReady(std::string_view placement);
    void OnVideoStarted(std::string_view placement) {}
    void OnVideoFinished(std::string_view placement, engine::Ads::Result result);
    void OnAdsError(std::string_view message);

private:
    void LookUpReferences();
    void GrantReward();
};
