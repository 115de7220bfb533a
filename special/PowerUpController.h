#pragma once
// Shows the power-up body when a control of the scene asks for it; it starts hidden.
#include "engine/core/Behaviour.h"

class PowerUpController : public engine::Behaviour {
    ENGINE_COMPONENT(PowerUpController)
public:
    engine::Ref<engine::GameObject> body;

    void Awake() override;
    void HandlePowerUpBody();
};
