#pragma once
// Hands the stage core what the shops and popups own: the no-dice-no-coin screen.
void LinkShops();
