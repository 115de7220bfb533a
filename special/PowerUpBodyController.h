#pragma once
// The power-up body: a paid boost that adds its gauge to every die of the hand.
#include "engine/core/Behaviour.h"

class PowerUpBodyController : public engine::Behaviour {
    ENGINE_COMPONENT(PowerUpBodyController)
public:
    engine::Ref<engine::GameObject> pointArea; // its texts show the bonus as "+N"
    engine::Ref<engine::GameObject> Dices;
    int powerUpGage = 0;
    int cost = 2;

    // One more point of bonus, on the gauge and on every "+N" text.
    void AddPowerUpGage();
    // The body's touch: with enough gold, pays the cost and adds the bonus to every die.
    void OnClickBody();
};
