/*
 * Fills the stage core's hooks with small functions that reach the audio components, so the core
 * needn't include them. Each looks up its target when called, so LinkAudio can run before a scene
 * or player exists.
 */
#include "audio/AudioLinks.h"

#include "audio/BackGroundSoundController.h"
#include "audio/CameraShaker.h"
#include "audio/EffectSoundController.h"
#include "core/ControllerManager.h"
#include "core/StageLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void LinkAudio() {
    ControllerManager::SetCameraShakerFinder([] {
        std::vector<engine::Ref<CameraShaker>> shakers;
        // Searches the world afresh on each call and returns handles, which a caller may keep
        // after a shaker is destroyed.
        for (CameraShaker* shaker : engine::World::Get().FindObjectsOfType<CameraShaker>())
            shakers.push_back(engine::RefOf(shaker));
        return shakers;
    });
    // A missing sound player only silences the game.
    StageLinks::hooks.playSound = [](std::string_view soundName) {
        if (EffectSoundController* effects = EffectSoundController::instance.Get()) effects->PlaySoundByName(soundName);
    };
    StageLinks::hooks.stopMusic = [](std::string_view musicName) {
        if (BackGroundSoundController* music = BackGroundSoundController::instance.Get()) music->StopPlay(musicName);
    };
}
