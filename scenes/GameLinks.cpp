/*
 * Calls the link function of each game area in turn, giving the program a single entry point for
 * them.
 */
#include "audio/AudioLinks.h"
#include "economy/EconomyLinks.h"
#include "hud/HudLinks.h"
#include "progress/ProgressLinks.h"
#include "scenes/Scenes.h"
#include "shops/ShopsLinks.h"
#include "special/LandKindLinks.h"
#include "tutorial/TutorialLinks.h"

void LinkGame() {
    LinkAudio();
    LinkEconomy();
    LinkProgress();
    LinkLandKinds();
    LinkShops();
    LinkTutorial();
    LinkHud();
}
