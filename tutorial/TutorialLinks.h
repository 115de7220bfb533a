#pragma once
// Gives the stage core the tutorial's hooks: the dialogue turn, advancing the dialogue, the dice steps and the
// guide panel.
void LinkTutorial();
