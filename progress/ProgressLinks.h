#pragma once
// Hands the stage core what the scene flow, the saved state, the map and the results own: the registry slots
// of the level loader, the results, the start screen and the reward box; the stage number, the saved board,
// the results counters and the page size; and the map's stage for an advert-paid heart.
void LinkProgress();
