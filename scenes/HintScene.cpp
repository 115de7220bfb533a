#include "scenes/HintScene.h"

#include "hint/HintController.h"
#include "scenes/SceneKit.h"

using namespace scenekit;

namespace hintscene {

namespace {
// What covers the stage: while one of these is open, the stage waits on it and no hint shows.
constexpr const char* BLOCKERS[] = {
    "Pause Canvas",      "No Dice No Coin Screen", "Settings Canvas",  "New Land Card", "Guide Canvas",
    "Item Guide Canvas", "Item Shop Canvas",       "No Diamond Popup", "Win Label",     "Lose Label"};
} // namespace

void AddStageHint(GameObject* topBar, float x, float y, float size) {
    auto* hint = Node(nullptr, "Hint Controller")->AddComponent<HintController>();
    hint->hintButton = engine::RefOf(PressButton(topBar, "Hint Button", "hintButton", {x, y, 0}, {size, size}));
    for (const char* name : BLOCKERS) hint->blockerNames.emplace_back(name);
}

} // namespace hintscene
