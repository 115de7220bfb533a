#pragma once
// Operations over the whole hand of six dice.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"

class Dice;

class DiceController : public engine::Behaviour {
    ENGINE_COMPONENT(DiceController)
public:
    engine::Ref<engine::Canvas> dicesCanvas;  // may be absent

    // Every die of the scene, in scene order.
    [[nodiscard]] static std::vector<Dice*> AllDice();

    [[nodiscard]] int GetClickedDiceCount() const;
    [[nodiscard]] int GetDestroyedDiceCount() const;
    void DestroyDices();
    [[nodiscard]] int GetDiceNumberRandomly() const;
    void BounceDices();
    void UnbounceDices();
    [[nodiscard]] Dice* GetOneDice(std::string_view name) const;
    void ToggleDicesClick(bool isAllow);
    void ToggleOneDiceClick(std::string_view type, bool isAllow);
    [[nodiscard]] bool isDicesPickRight(const std::vector<std::string>& names, int count) const;
};
