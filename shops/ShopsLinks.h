#pragma once
// Hands the stage core, the scene flow and the adverts what the shops and popups own: the no-dice-no-coin
// screen and the pause screen.
void LinkShops();
