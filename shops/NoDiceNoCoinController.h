#pragma once
// The screen that tells a stuck player there is no die left and too little gold for a re-roll.
#include "core/ControllerManager.h"

class NoDiceNoCoinController : public ControllerManager {
    ENGINE_COMPONENT(NoDiceNoCoinController)
public:
    void Start() override { HideScreen(); }

    void Init() { HideScreen(); }
    // Shown exactly when all six dice are used and the gold is below the re-roll price.
    void ToggleScreen();
    void ShowScreen();
    void HideScreen();

    static constexpr int DICE_IN_HAND = 6;
};
