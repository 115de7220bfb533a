#pragma once
// The diamond wallet: the diamonds held, read back when a scene starts and written when it ends,
// when the app is paused or resumed, and when it quits.
#include "economy/ProductController.h"

class DiamondController : public ProductController {
    ENGINE_COMPONENT(DiamondController)
public:
    // Shared by every scene's wallet, kept for the whole run; main thread only. The shops take their
    // prices off it directly once they have checked it suffices.
    static inline int diamondAmount = 0;
    static void ResetStatics(); // a fresh run

    // Creation: the saved amount, 0 when none was saved; one below 0 is repaired to 0 with a log line.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    [[nodiscard]] int GetDiamondAmount() const { return diamondAmount; }
    void AddDiamondAmount(int targetAmount);
    // No check: the caller makes sure the diamonds suffice.
    void SubtractDiamondAmount(int targetAmount);
    // Adds the diamonds and saves the amount at once.
    void GetReward(int targetAmount) override;
    static void SaveDiamondAmount(int targetAmount);
};
