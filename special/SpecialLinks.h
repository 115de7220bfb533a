#pragma once
// Hands the stage core what the special lands own: their placement and the castle's rising defence.
void LinkSpecial();
