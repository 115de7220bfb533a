#include "economy/NewHeartController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/Constants.h"
#include "economy/EconomyLinks.h"
#include "economy/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreTransaction.h"
#include "engine/timer/WorkerTimer.h"

namespace {

constexpr int MAX_CHARGE = Constants::HEART_MAX_CHARGE_COUNT;

std::string Saved(std::string_view key, int64_t value) {
    return "hearts: the saved \"" + std::string(key) + "\" " + std::to_string(value);
}

} // namespace

[[maybe_unused]] static const bool heartStaticsRegistered =
    engine::StaticState::Register(&NewHeartController::ResetStatics);

void NewHeartController::Awake() {
    LoadHearts();
    std::lock_guard lock(mutex);
    // An earlier scene's timer is kept as it is.
    if (!timer) timer = std::make_unique<engine::WorkerTimer>(&NewHeartController::Tick, false, timerInterval);
}

void NewHeartController::Start() {
    if (GetHeartAmount() <= MAX_CHARGE - 1) StartTimer();
}

void NewHeartController::Update() {
    // in the background the recharge stays stopped until the app resumes
    if (engine::Engine::IsPaused()) return;
    bool connected = Utils::IsNetworkConnected();
    if (isNetworkConnected && !connected) StopRecharge();
    // the first frame counts as coming online
    if (!isNetworkConnected && connected && GetHeartAmount() < MAX_CHARGE) StartTimer();
    isNetworkConnected = connected;
}

void NewHeartController::OnApplicationPause(bool paused) {
    if (paused) {
        StopRecharge();
        SaveHearts();
        return;
    }
    // the first tick grants every heart that fell due while the app was away
    if (GetHeartAmount() <= MAX_CHARGE - 1) StartTimer();
}

void NewHeartController::OnApplicationQuit() { SaveHearts(); }

void NewHeartController::OnDestroy() { SaveHearts(); }

bool NewHeartController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "heartAmount") {
        out = std::to_string(GetHeartAmount());
        return true;
    }
    if (name == "heartTargetTimeStamp") {
        out = std::to_string(GetHeartTargetTimeStamp());
        return true;
    }
    return false;
}

bool NewHeartController::CanUseHeart() {
    if (GetHeartAmount() <= 0) {
        EconomyLinks::ToggleNoHeartCanvas(true);
        return false;
    }
    SubtractHeartAmount(1);
    return true;
}

void NewHeartController::SubtractHeartAmount(int subtractedCount) {
    std::lock_guard lock(mutex);
    heartAmount = Utils::ClampToInt32(std::max<int64_t>(0, int64_t(heartAmount) - subtractedCount));
    // A recharge in progress keeps its target: using a heart does not delay the next one.
    if (recharging || heartAmount > MAX_CHARGE - 1) return;
    heartTargetTimeStamp = Utils::GetTimeStamp() + RECHARGE_SECONDS;
    recharging = true;
    if (timer) timer->Start();
}

void NewHeartController::AddHeartAmount(int addedCount) {
    {
        std::lock_guard lock(mutex);
        heartAmount = Utils::ClampToInt32(std::max<int64_t>(0, int64_t(heartAmount) + addedCount));
    }
    // The timer is left alone: at 5 or more the next tick stops it.
    SaveHearts();
}

void NewHeartController::GetReward(int targetAmount) {
    rewardType = REWARD_TYPE::HEART;
    engine::Log::Info(rewardType + ":In child.rewardType");
    AddHeartAmount(targetAmount);
}

int NewHeartController::GetHeartAmount() {
    std::lock_guard lock(mutex);
    return heartAmount;
}

int64_t NewHeartController::GetHeartTargetTimeStamp() {
    std::lock_guard lock(mutex);
    return heartTargetTimeStamp;
}

bool NewHeartController::IsRecharging() {
    std::lock_guard lock(mutex);
    return recharging;
}

engine::WorkerTimer* NewHeartController::GetTimer() {
    std::lock_guard lock(mutex);
    return timer.get();
}

void NewHeartController::StartTimer() {
    std::lock_guard lock(mutex);
    recharging = true;
    if (timer) timer->Start();
}

void NewHeartController::StopRecharge() {
    engine::WorkerTimer* stopping;
    {
        std::lock_guard lock(mutex);
        recharging = false;
        clockTrusted = false;
        ++run;
        stopping = timer.get();
    }
    // Outside the lock: Stop waits for a tick under way, and the tick takes the lock. A tick that begins
    // meanwhile sees the recharge stopped and returns. The timer is dropped only on this thread.
    if (stopping) stopping->Stop();
}

// On the timer's thread. Everything it reads or changes is read and changed under the lock, so that a
// heart spent on the main thread meanwhile is never lost nor the target moved under its feet.
void NewHeartController::Tick() {
    std::optional<uint64_t> askClock;
    std::string granted;
    {
        std::lock_guard lock(mutex);
        if (!recharging) return; // stopped after this tick fell due
        int64_t now = Utils::GetTimeStamp();
        if (heartAmount >= MAX_CHARGE) {
            recharging = false; // the target is left as it is
            return;
        }
        if (now < heartTargetTimeStamp) {
            if (timer) timer->Start();
            return;
        }
        if (!clockTrusted) {
            // The answer comes on the main thread and starts the timer again; until then the recharge
            // stays under way, so a heart spent meanwhile does not push the due hearts back.
            askClock = run;
        } else {
            clockTrusted = false;
            int64_t due = (now - heartTargetTimeStamp) / RECHARGE_SECONDS;
            heartAmount = Utils::ClampToInt32(std::min<int64_t>(int64_t(heartAmount) + due + 1, MAX_CHARGE));
            // one second short of whole intervals; every due interval counts, also the hearts the cap dropped
            heartTargetTimeStamp += (due + 1) * RECHARGE_SECONDS - 1;
            granted = "heart updated: " + std::to_string(heartAmount) + " hearts, the next due at " +
                      std::to_string(heartTargetTimeStamp);
            if (timer) timer->Start();
        }
    }
    if (!granted.empty()) engine::Log::Info(granted);
    if (askClock) {
        uint64_t asked = *askClock;
        Utils::IsDeviceTimeValid([asked](bool trusted) { OnClockChecked(trusted, asked); });
    }
}

// On the main thread.
void NewHeartController::OnClockChecked(bool trusted, uint64_t askedRun) {
    {
        std::lock_guard lock(mutex);
        // the recharge was stopped since it asked, or a fresh run asks on its own
        if (askedRun != run || !recharging) return;
        if (trusted) {
            clockTrusted = true;
            if (timer) timer->Start();
            return;
        }
        recharging = false;
    }
    engine::Log::Warn("hearts: the device clock cannot be trusted; no heart is granted until the recharge restarts");
}

bool NewHeartController::SaveHearts() {
    int amount;
    int64_t target;
    {
        std::lock_guard lock(mutex);
        amount = heartAmount;
        target = heartTargetTimeStamp;
    }
    return WriteHearts(amount, target);
}

bool NewHeartController::SaveHearts(int amount) { return WriteHearts(amount, GetHeartTargetTimeStamp()); }

bool NewHeartController::WriteHearts(int amount, int64_t target) {
    engine::StoreTransaction transaction = engine::Services::Transaction();
    engine::PreferenceStore& preferences = engine::Services::Preferences();
    bool saved = preferences.SetInt(HEART_AMOUNT_KEY, amount);
    saved = preferences.SetInt64(HEART_TARGET_TIME_STAMP_KEY, target) && saved;
    saved = preferences.Flush() && saved;
    return transaction.Commit() && saved;
}

// A count below 0 or a target before 1970 or more than 600 s ahead (a clock that was wrong) cannot have
// been written by the game: each is repaired to the nearest sound value, with one log line.
void NewHeartController::LoadHearts() {
    engine::PreferenceStore& preferences = engine::Services::Preferences();
    int amount = preferences.HasKey(HEART_AMOUNT_KEY) ? preferences.GetInt(HEART_AMOUNT_KEY, MAX_CHARGE) : MAX_CHARGE;
    int64_t target = preferences.GetInt64(HEART_TARGET_TIME_STAMP_KEY, 0);
    if (amount < 0) {
        engine::Log::Warn(Saved(HEART_AMOUNT_KEY, amount) + " is below 0; holding 0 hearts");
        amount = 0;
    }
    int64_t latest = Utils::GetTimeStamp() + RECHARGE_SECONDS;
    bool askClock = false;
    if (target < 0) {
        engine::Log::Warn(Saved(HEART_TARGET_TIME_STAMP_KEY, target) + " is before 1970; the next heart is due now");
        target = 0;
    } else if (target > latest) {
        // the clock that wrote it or the one that reads it is wrong: pulled back only under a trusted clock, so
        // that a clock set back once never makes the hearts fall due early
        // each scene reads the hearts again: once said is enough
        if (target != keptTarget)
            engine::Log::Warn(Saved(HEART_TARGET_TIME_STAMP_KEY, target) +
                              " is more than 600 s ahead; it is kept unless the device clock proves right");
        keptTarget = target;
        askClock = true;
    }
    uint64_t asked;
    {
        std::lock_guard lock(mutex);
        heartAmount = amount;
        heartTargetTimeStamp = target;
        asked = ++loads;
    }
    if (askClock) Utils::IsDeviceTimeValid([asked](bool trusted) { OnTargetChecked(trusted, asked); });
}

// On the main thread.
void NewHeartController::OnTargetChecked(bool trusted, uint64_t askedLoad) {
    if (!trusted) return;
    int64_t target;
    {
        std::lock_guard lock(mutex);
        int64_t latest = Utils::GetTimeStamp() + RECHARGE_SECONDS;
        if (askedLoad != loads || heartTargetTimeStamp <= latest) return;
        heartTargetTimeStamp = latest;
        target = latest;
    }
    engine::Log::Info("hearts: the device clock is right, so the saved target was wrong; the next heart is due at " +
                      std::to_string(target));
    (void)SaveHearts();
}

void NewHeartController::ResetStatics() {
    std::unique_ptr<engine::WorkerTimer> old;
    {
        std::lock_guard lock(mutex);
        old = std::move(timer);
        heartAmount = MAX_CHARGE;
        heartTargetTimeStamp = 0;
        recharging = false;
        clockTrusted = false;
        ++run;
        ++loads;
        keptTarget = -1;
    }
    // Outside the lock: a tick under way finishes first, and it takes the lock.
    old.reset();
    timerInterval = DEFAULT_TIMER_INTERVAL;
}
