#pragma once
// Hands the stage core, the scene flow, the adverts and the board items what the shops and popups own: the
// no-dice-no-coin screen, the pause screen, the shops' registry slots, the item shop page and the reward
// announcement.
void LinkShops();
