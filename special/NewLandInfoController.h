#pragma once
// The new-land card: when a stage first brings a special kind, a card with its picture, name and
// effect slides up over the board until the player closes it.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NewLandInfoController : public engine::Behaviour {
    ENGINE_COMPONENT(NewLandInfoController)
public:
    static constexpr float SLIDE_DELAY = 1;
    static constexpr float SLIDE_SECONDS = 0.25f;

    static inline std::string newLandType; // the card key: "mine", "dungeon", ...
    static void ResetStatics() { newLandType.clear(); }

    engine::Ref<engine::Image> newLandImageObject;
    engine::Ref<engine::Text> newLandName;
    engine::Ref<engine::Text> newLandDescription;
    std::string newLandMineImage, newLandDungeonImage, newLandArmyImage, newLandHorizontalImage, newLandVerticalImage,
        newLandBombImage, newLandWizardImage, newLandRelicsImage;

    static void SetLandType(std::string_view type) { newLandType = std::string(type); }
    // Fills the card and shows it (sliding in a second later, with the analytics event) or hides it.
    void ToggleNewLandInfoCanvas(bool isShow);
    void SetInfoType();

    bool ScriptProperty(std::string_view name, std::string& out) const override;
};
