/*
 * Fills and slides the card that presents a new land kind. The kind is passed through the static
 * newLandType, which has to be set before the toggle, because the toggle looks it up to fill the
 * card and logs it when showing. The panel is the first child and is moved separately from the
 * card object, which is switched on or off at once.
 */
#include "special/NewLandInfoController.h"

#include "engine/core/StaticState.h"
#include "engine/render/Camera.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "special/LandInfo.h"
#include "special/LandKindNames.h"

// Runs during static initialisation and registers the reset that clears the key.
[[maybe_unused]] static const bool newLandInfoStaticsRegistered =
    engine::StaticState::Register(&NewLandInfoController::ResetStatics);

void NewLandInfoController::SetInfoType() {
    const LandInfo* kind = LandInfo::ByKey(newLandType);
    // An unknown or empty key leaves the card's earlier content in place.
    if (!kind) return;
    const std::string* pictures[] = {&newLandMineImage,       &newLandDungeonImage,  &newLandArmyImage,
                                     &newLandHorizontalImage, &newLandVerticalImage, &newLandBombImage,
                                     &newLandWizardImage,     &newLandRelicsImage};
    // The distance from the table's start is the index, so the pictures must be listed in the
    // order of KINDS: "army" is entry 2 and takes the third picture.
    if (engine::Image* image = newLandImageObject.Get()) image->sprite = *pictures[kind - LandInfo::KINDS];
    if (engine::Text* name = newLandName.Get()) name->text = std::string(kind->type);
    if (engine::Text* description = newLandDescription.Get()) description->text = std::string(kind->description);
}

void NewLandInfoController::ToggleNewLandInfoCanvas(bool isShow) {
    SetInfoType();
    gameObject->SetActive(isShow);
    if (isShow)
        engine::Services::Analytics().Log(LandKindNames::ANALYTICS_EVENT::NEW_LAND,
                                          {{std::string(LandKindNames::ANALYTICS_EVENT::LAND_TYPE_PARAM), newLandType}});
    engine::Transform* panel = transform().GetChild(0);
    if (!panel) return;
    // a card shown and closed in quick turns ends where its last toggle sends it
    engine::Tweens::Kill(panel->gameObject->Id());
    float half = float(engine::Screen::height / 2);
    engine::Tweens::MoveY(*panel, isShow ? half : -half, SLIDE_SECONDS).SetDelay(SLIDE_DELAY);
}

bool NewLandInfoController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name != "land-type") return false;
    out = newLandType;
    return true;
}
