#include "progress/RewardController.h"

#include <string>

#include "economy/AdsController.h"
#include "economy/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreTransaction.h"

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
    rewardTargetTimeStamp = Utils::GetTimeStamp() + REWARD_CHARGE_SECONDS;
}

int64_t RewardController::GetRewardTargetTimeStamp() {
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

bool RewardController::SaveReward() {
    int64_t target;
    int open;
    {
        std::lock_guard lock(mutex);
        target = rewardTargetTimeStamp;
        open = isPossibleReward;
    }
    engine::StoreTransaction transaction = engine::Services::Transaction();
    engine::PreferenceStore& preferences = engine::Services::Preferences();
    bool saved = preferences.SetInt64(REWARD_TARGET_TIME_STAMP_KEY, target);
    saved = preferences.SetInt(IS_POSSIBLE_REWARD_KEY, open) && saved;
    return transaction.Commit() && saved;
}

// A target before 1970 or an open flag other than 0 or 1 cannot have been written by the game: each is
// repaired to the nearest sound value, with one log line. A target more than 900 s ahead says that one of
// two clocks was wrong, the one that wrote it or the one that reads it: it is pulled back only once the
// clock check trusts the device clock, so a clock set back never opens the box early.
void RewardController::LoadReward() {
    engine::PreferenceStore& preferences = engine::Services::Preferences();
    int64_t target = preferences.GetInt64(REWARD_TARGET_TIME_STAMP_KEY, 0);
    int open = preferences.GetInt(IS_POSSIBLE_REWARD_KEY, 0);
    int64_t latest = Utils::GetTimeStamp() + REWARD_CHARGE_SECONDS;
    bool askClock = false;
    if (target < 0) {
        engine::Log::Warn(Saved(REWARD_TARGET_TIME_STAMP_KEY, target) + " is before 1970; the box opens now");
        target = 0;
    } else if (target > latest && open == 0) {
        engine::Log::Warn(Saved(REWARD_TARGET_TIME_STAMP_KEY, target) +
                          " is more than 900 s ahead; it is kept unless the device clock proves right");
        askClock = true;
    }
    if (open != 0 && open != 1) {
        engine::Log::Warn(Saved(IS_POSSIBLE_REWARD_KEY, open) + " is neither 0 nor 1; the box counts as closed");
        open = 0;
    }
    uint64_t asked;
    {
        std::lock_guard lock(mutex);
        rewardTargetTimeStamp = target;
        isPossibleReward = open;
        asked = run;
    }
    if (askClock) Utils::IsDeviceTimeValid([asked](bool trusted) { OnClockChecked(trusted, asked); });
}

// On the main thread.
void RewardController::OnClockChecked(bool trusted, uint64_t askedRun) {
    if (!trusted) {
        engine::Log::Info("reward box: the device clock cannot be trusted; the saved target is kept");
        return;
    }
    int64_t target;
    {
        std::lock_guard lock(mutex);
        int64_t latest = Utils::GetTimeStamp() + REWARD_CHARGE_SECONDS;
        if (askedRun != run || isPossibleReward != 0 || rewardTargetTimeStamp <= latest) return;
        rewardTargetTimeStamp = latest;
        target = latest;
    }
    engine::Log::Warn("reward box: the device clock is right, so the saved target was wrong; the box opens at " +
                      std::to_string(target));
    (void)SaveReward();
}

void RewardController::ResetStatics() {
    std::unique_ptr<engine::WorkerTimer> old;
    {
        std::lock_guard lock(mutex);
        old = std::move(timer);
        rewardTargetTimeStamp = 0;
        isPossibleReward = 0;
        ++run;
    }
    // Outside the lock: a tick under way finishes first, and it takes the lock.
    old.reset();
    timerInterval = DEFAULT_TIMER_INTERVAL;
}
