#pragma once
// The map's reward box: closed for 900 s after each collected reward, then open and wobbling until the
// player watches a video for it. Its state is class-level and outlives the scene; the box timer ticks every
// 500 ms on a worker thread, and the open flag and the target are read and changed under one lock.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/timer/WorkerTimer.h"
#include "engine/tween/Tween.h"

namespace RewardStatus {
struct UIObject {
    engine::Ref<engine::GameObject> rewardBefore; // the closed box
    engine::Ref<engine::GameObject> rewardAfter;  // the open box, with the control for OnClickReward
    engine::Ref<engine::GameObject> rewardEffect;
};
struct UITransform {
    engine::Ref<engine::GameObject> box; // the picture that wobbles
};
} // namespace RewardStatus

class RewardController : public engine::Behaviour {
    ENGINE_COMPONENT(RewardController)
public:
    static constexpr int REWARD_CHARGE_SECONDS = 900;
    static constexpr std::chrono::milliseconds DEFAULT_TIMER_INTERVAL{500};
    static constexpr std::string_view REWARD_TARGET_TIME_STAMP_KEY = "RewardTargetTimeStamp";
    static constexpr std::string_view IS_POSSIBLE_REWARD_KEY = "IsPossibleReward";
    static constexpr std::string_view GET_REWARD_ITEM = "getRewardItem";

    // Taken by the box timer when it is made (once a run): tests may shorten it before.
    static inline std::chrono::milliseconds timerInterval = DEFAULT_TIMER_INTERVAL;

    RewardStatus::UIObject uiObject;
    RewardStatus::UITransform uiTransform;
    engine::Sequence boxSequence;

    // Creation: the saved box is read back (repaired when it makes no sense) and the timer made once.
    void Awake() override;
    // A closed box counts down; the wobble is built and plays while the box is open.
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    // "isPossibleReward", "rewardTargetTimeStamp".
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    // Bound to the open box: a video for the box's item.
    void OnClickReward();
    // Closes the box for the next 900 s (in memory: SaveReward saves it).
    static void SetRewardTargetTimeStamp();
    // The moment the box opens; the HUD draws its countdown from it. Safe from any thread.
    [[nodiscard]] static int64_t GetRewardTargetTimeStamp();
    [[nodiscard]] static bool IsPossibleReward();
    static void StartTimer();
    static void StopTimer();
    // The box timer; null before the first box was created.
    [[nodiscard]] static engine::WorkerTimer* GetTimer();

    // Both keys, in one transaction.
    static bool SaveReward();
    static void ResetStatics(); // a fresh run: target 0 (the first box made opens at once), no timer

private:
    static void LoadReward();
    static void Tick();
    static void OnClockChecked(bool trusted, uint64_t askedRun);
    // A closed box whose target is reached, to be opened: by a tick, or by the box when it is made or resumed.
    // Under the lock.
    static bool DueLocked();
    // Opens a closed box that is due; whether the box is open.
    static bool OpenIfDue();
    void RefreshBox();

    static inline std::mutex mutex;
    // Guarded by mutex.
    static inline int64_t rewardTargetTimeStamp = 0;
    static inline int isPossibleReward = 0;
    static inline uint64_t run = 0; // counts fresh runs, so a late answer of the clock check is dropped
    static inline std::unique_ptr<engine::WorkerTimer> timer;
};
