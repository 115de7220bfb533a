#pragma once
// Hands the stage core what the special lands own: their placement, the castle's rising defence,
// the land rewards and tooltips, the board items and the new-land card.
void LinkLandKinds();
