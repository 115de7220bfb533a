#pragma once
// The HUD's part of each scene: the status bars, the heart shop, the item shop, the no-heart panel, the
// reward announcement, the toast, the heart-use animation, and the layout controller with what it places.
#include "engine/core/GameObject.h"

// "Start Screen": the layout controller and the credit and help buttons it places, with their panels.
void AddHomeHud(engine::GameObject* canvas);

// "Map System", once the map's own objects are made: the heart and diamond bars under the main layer's
// "Header" ("Left" and "Right") and the reward box timer under its "Footer" ("Right"), each made when the
// map has none; the heart shop with its no-diamond popup and the no-heart panel, which move in the camera's
// world (a camera is made when the map has none); the announcement, the toast, the heart-use animation,
// the layout controller, and "Border Sign" when the map has none.
void AddMapHud(engine::GameObject* mainCanvas);

// The object the HUD shows when an advert for the reward box's item was watched (the map makes it).
void SetHudRewardEffect(engine::GameObject* rewardEffect);

// A stage ("Level" or "Tutorial"), before the board's parts: the layout controller, which scales the board
// before the lands take their places, and the won background.
void AddStageLayout(engine::GameObject* mainCanvas, engine::GameObject* levelLeftArea);

// A stage, once the item bar is made: the heart and diamond bars ("Level" only), the heart shop, the item
// shop ("Level" only), the no-heart panel, the announcement, the toast and the heart-use animation.
void AddStageHud();
