#pragma once
// The hearts: the count, its recharge of one heart every 600 s of real time up to 5, and its saving.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "economy/ProductController.h"
#include "engine/timer/WorkerTimer.h"

// All heart state is class-level: shared by every scene's controller and kept for the whole run. The
// recharge timer ticks on a worker thread; the count and the target are changed only under one lock.
class NewHeartController : public ProductController {
    ENGINE_COMPONENT(NewHeartController)
public:
    static constexpr int RECHARGE_SECONDS = 600;
    static constexpr std::chrono::milliseconds DEFAULT_TIMER_INTERVAL{500};
    static constexpr std::string_view HEART_AMOUNT_KEY = "HeartAmount";
    static constexpr std::string_view HEART_TARGET_TIME_STAMP_KEY = "HeartTargetTimeStamp";

    // Taken by the recharge timer when it is made (once a run): tests may shorten it before.
    static inline std::chrono::milliseconds timerInterval = DEFAULT_TIMER_INTERVAL;

    // The network state seen on the previous frame.
    bool isNetworkConnected = false;

    // Creation: the saved hearts are read back, repaired when they make no sense, and the timer is made.
    void Awake() override;
    // Once the scene's objects are all created: a recharge that is due goes on.
    void Start() override;
    // The network watch: offline stops the recharge, back online restarts it.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    // Takes one heart; with none, asks the HUD for the no-heart panel and refuses. The caller saves the heart
    // spent (SaveHearts) with what it was spent on.
    [[nodiscard]] bool CanUseHeart();
    void OnClickUseHeart() { (void)CanUseHeart(); }
    // Never below 0. From an idle recharge, leaving 4 or fewer, the next heart is due in 600 s.
    static void SubtractHeartAmount(int subtractedCount);
    // Without a cap; saved at once.
    static void AddHeartAmount(int addedCount);
    void GetReward(int targetAmount) override;

    [[nodiscard]] static int GetHeartAmount();
    [[nodiscard]] static int64_t GetHeartTargetTimeStamp();
    // The recharge runs: its timer is started, a tick is under way, or it waits for the clock check.
    [[nodiscard]] static bool IsRecharging();
    // Starts the recharge; its target stays as it is, so the next tick grants what fell due.
    static void StartTimer();
    // The recharge timer; null before the first controller was created.
    [[nodiscard]] static engine::WorkerTimer* GetTimer();

    // Writes both keys in one transaction and flushes, so the count and its target always reach the store
    // together; true when both are saved.
    static bool SaveHearts();
    // The same with another count: a purchase saves what it will leave before it changes the count.
    static bool SaveHearts(int amount);
    static void ResetStatics(); // a fresh run: full hearts, no timer

private:
    static void LoadHearts();
    static bool WriteHearts(int amount, int64_t target);
    static void StopRecharge();
    static void Tick();
    static void OnClockChecked(bool trusted, uint64_t askedRun);
    static void OnTargetChecked(bool trusted, uint64_t askedLoad);

    static inline std::mutex mutex;
    // Guarded by mutex.
    static inline int heartAmount = 5;
    static inline int64_t heartTargetTimeStamp = 0;
    static inline bool recharging = false;
    static inline bool clockTrusted = false; // the check said yes since the target was reached
    static inline uint64_t run = 0;          // counts stops, so a late answer of the clock check is dropped
    static inline uint64_t loads = 0;        // counts reads of the saved hearts, for the same reason
    static inline int64_t keptTarget = -1;   // a target far ahead, kept and said so
    static inline std::unique_ptr<engine::WorkerTimer> timer;
};
