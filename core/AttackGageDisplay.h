#pragma once
// The attack gauge: the sum of the selected dice, shown in its own text.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class AttackGageDisplay : public engine::Behaviour {
    ENGINE_COMPONENT(AttackGageDisplay)
public:
    int gageNum = 0;
    engine::Ref<engine::Text> gageText;

    void Start() override;

    void AddGageNum(int amount);
    void SpendGageNum(int amount);
    void SumAttackGage();
    void ResetAttackGage();
    [[nodiscard]] std::string GetAttackGage() const;

private:
    void Show();
};
