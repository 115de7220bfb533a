#pragma once
// The special dice screen of the map: shown and hidden through its own fade group.
#include "engine/core/Behaviour.h"

class DiceShopController : public engine::Behaviour {
    ENGINE_COMPONENT(DiceShopController)
public:
    engine::Ref<engine::GameObject> openShopButton;  // the scene wires it to ShowScreen

    void Start() override { HideScreen(); }
    void ShowScreen();
    void HideScreen();

private:
    void Show(bool shown);
};
