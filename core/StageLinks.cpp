#include "core/StageLinks.h"

// Every body below is the place where its controller is reached once it exists in the game.

int StageLinks::DialogueTurn() { return 0; }
void StageLinks::ApplyDialogue() {}

void StageLinks::PlaySound(std::string_view) {}
void StageLinks::StopMusic(std::string_view) {}

std::string StageLinks::ChosenItemType() { return {}; }
void StageLinks::GetItemReward(Block&) {}

void StageLinks::UpdateFactor01() {}
void StageLinks::UpdateFactor02() {}
void StageLinks::UpdateFactor03() {}
void StageLinks::UpdateStarsStatisticDisplay() {}

void StageLinks::UpdateBackgroundImage() {}
void StageLinks::UpdateBlocksNumberColor() {}

bool StageLinks::OpenNewLandCard(std::string_view) { return false; }
bool StageLinks::OpenGuide(std::string_view) { return false; }

int StageLinks::RestrictedMapCount() { return 20; }
