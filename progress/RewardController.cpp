#include "progress/RewardController.h"

#include <string>

#include "economy/AdsController.h"
#include "economy/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"

namespace {

constexpr float WOBBLE_ANGLE = 3;
constexpr float WOBBLE_STEP = 0.08f;
constexpr float WOBBLE_REST = 1.2f;

std::string Saved(std::string_view key, int64_t value) {
    return "reward box: the saved \"" + std::string(key) + "\" " + std::to_string(value);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get(); o && o->ActiveSelf() != active) o->SetActive(active);
}

} // namespace

[[maybe_unused]] static const bool rewardStaticsRegistered =
    engine::StaticState::Register(&RewardController::ResetStatics);

void RewardController::Awake() {
    LoadReward();
    std::lock_guard lock(mutex);
    // An earlier scene's timer is kept as it is.
    if (!timer) timer = std::make_unique<engine::WorkerTimer>(&RewardController::Tick, true, timerInterval);
}

void RewardController::Start() {
    // a box already due opens before it is first drawn, not after showing "0:00" until the first tick
    if (!OpenIfDue()) StartTimer();
    if (engine::GameObject* box = uiTransform.box.Get()) {
        using engine::Tweens::Rotate;
        engine::Transform& t = box->transform;
        boxSequence = engine::Tweens::NewSequence(box->Id());
        boxSequence.Append(Rotate(t, {0, 0, -WOBBLE_ANGLE}, WOBBLE_STEP))
            .Append(Rotate(t, {0, 0, WOBBLE_ANGLE}, WOBBLE_STEP))
            .Append(Rotate(t, {0, 0, -WOBBLE_ANGLE}, WOBBLE_STEP))
            .Append(Rotate(t, {0, 0, WOBBLE_ANGLE}, WOBBLE_STEP))
            .AppendInterval(WOBBLE_REST);
        boxSequence.SetLoops(-1);
    }
    RefreshBox();
}

void RewardController::Update() {
    // in the background the timer stays stopped until the app resumes
    if (engine::Engine::IsPaused()) return;
    if (!IsPossibleReward()) StartTimer();
    RefreshBox();
}

void RewardController::RefreshBox() {
    bool open = IsPossibleReward();
    SetActive(uiObject.rewardBefore, !open);
    SetActive(uiObject.rewardAfter, open);
    if (open) {
        if (!boxSequence.IsPlaying()) boxSequence.Restart();
    } else if (boxSequence.IsPlaying()) {
        boxSequence.Pause();
    }
}

void RewardController::OnApplicationPause(bool paused) {
    if (paused) {
        StopTimer();
        SaveReward();
        return;
    }
    if (!OpenIfDue()) StartTimer();
}

void RewardController::OnApplicationQuit() { SaveReward(); }

void RewardController::OnDestroy() { SaveReward(); }

bool RewardController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "isPossibleReward") {
        out = IsPossibleReward() ? "1" : "0";
        return true;
    }
    if (name == "rewardTargetTimeStamp") {
        out = std::to_string(GetRewardTargetTimeStamp());
        return true;
    }
    return false;
}

void RewardController::OnClickReward() {
    if (AdsController* ads = AdsController::instance.Get())
        ads->PlayAds(AdsController::AD_REWARD_TYPE::GET_REWARD_ITEM);
}

void RewardController::SetRewardTargetTimeStamp() {
    std::lock_guard lock(mutex);
    isPossibleReward = 0;
    rewardTargetTimeStamp = Utils::ClampToInt32(int64_t(Utils::GetTimeStamp()) + REWARD_CHARGE_SECONDS);
}

int32_t RewardController::GetRewardTargetTimeStamp() {
    std::lock_guard lock(mutex);
    return rewardTargetTimeStamp;
}

bool RewardController::DueLocked() { return isPossibleReward == 0 && Utils::GetTimeStamp() >= rewardTargetTimeStamp; }

bool RewardController::OpenIfDue() {
    std::lock_guard lock(mutex);
    if (DueLocked()) isPossibleReward = 1;
    return isPossibleReward == 1;
}

bool RewardController::IsPossibleReward() {
    std::lock_guard lock(mutex);
    return isPossibleReward == 1;
}

// The timer is made and dropped on the main thread only, where these run: it is read without the lock,
// which its tick takes (stopping it under the lock could wait on that tick for ever).
void RewardController::StartTimer() {
    if (timer) timer->Start();
}

void RewardController::StopTimer() {
    if (timer) timer->Stop();
}

engine::WorkerTimer* RewardController::GetTimer() { return timer.get(); }

// On the timer's thread. The test and the opening happen under the lock that closing the box takes, so a
// box closed on the main thread meanwhile is never opened by a tick that read the old target.
void RewardController::Tick() {
    engine::WorkerTimer* self = nullptr;
    {
        std::lock_guard lock(mutex);
        if (DueLocked()) {
            isPossibleReward = 1;
            self = timer.get();
        }
    }
    if (!self) return;
    self->Stop(); // from its own tick: returns at once
    // the main thread may have closed the box again between the opening and the stop, while the timer still
    // ran: its start did nothing then, so the timer goes on for the new target
    bool closedAgain;
    {
        std::lock_guard lock(mutex);
        closedAgain = isPossibleReward == 0;
    }
    if (closedAgain) self->Start();
}

void RewardController::SaveReward() {
    int32_t target;
    int open;
    {
        std::lock_guard lock(mutex);
        target = rewardTargetTimeStamp;
        open = isPossibleReward;
    }
    engine::PreferenceStore& preferences = engine::Services::Preferences();
    preferences.SetInt(REWARD_TARGET_TIME_STAMP_KEY, target);
    preferences.SetInt(IS_POSSIBLE_REWARD_KEY, open);
}

// A target before 1970 or more than 900 s ahead (a clock that was wrong), or an open flag other than 0 or 1,
// cannot have been written by the game: each is repaired to the nearest sound value, with one log line.
void RewardController::LoadReward() {
    engine::PreferenceStore& preferences = engine::Services::Preferences();
    int32_t target = preferences.GetInt(REWARD_TARGET_TIME_STAMP_KEY, 0);
    int open = preferences.GetInt(IS_POSSIBLE_REWARD_KEY, 0);
    int64_t latest = int64_t(Utils::GetTimeStamp()) + REWARD_CHARGE_SECONDS;
    if (target < 0) {
        engine::Log::Warn(Saved(REWARD_TARGET_TIME_STAMP_KEY, target) + " is before 1970; the box opens now");
        target = 0;
    } else if (target > latest) {
        engine::Log::Warn(Saved(REWARD_TARGET_TIME_STAMP_KEY, target) +
                          " is more than 900 s ahead; the box opens in 900 s");
        target = Utils::ClampToInt32(latest);
    }
    if (open != 0 && open != 1) {
        engine::Log::Warn(Saved(IS_POSSIBLE_REWARD_KEY, open) + " is neither 0 nor 1; the box counts as closed");
        open = 0;
    }
    std::lock_guard lock(mutex);
    rewardTargetTimeStamp = target;
    isPossibleReward = open;
}

void RewardController::ResetStatics() {
    std::unique_ptr<engine::WorkerTimer> old;
    {
        std::lock_guard lock(mutex);
        old = std::move(timer);
        rewardTargetTimeStamp = 0;
        isPossibleReward = 0;
    }
    // Outside the lock: a tick under way finishes first, and it takes the lock.
    old.reset();
    timerInterval = DEFAULT_TIMER_INTERVAL;
}
