#pragma once
// Hands the stage core what the scene flow and the saved state own: the registry slot of the
// level loader, the stage number, the saved board.
void LinkProgress();
