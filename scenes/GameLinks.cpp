#include "audio/AudioLinks.h"
#include "economy/EconomyLinks.h"
#include "hud/HudLinks.h"
#include "progress/ProgressLinks.h"
#include "scenes/Scenes.h"
#include "shops/ShopsLinks.h"
#include "special/SpecialLinks.h"
#include "tutorial/TutorialLinks.h"

void LinkGame() {
    LinkAudio();
    LinkEconomy();
    LinkProgress();
    LinkSpecial();
    LinkShops();
    LinkTutorial();
    LinkHud();
}
