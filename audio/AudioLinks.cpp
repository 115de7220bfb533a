#include "audio/AudioLinks.h"

#include "audio/CameraShaker.h"
#include "core/ControllerManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void LinkAudio() {
    ControllerManager::SetCameraShakerFinder([] {
        std::vector<engine::Ref<CameraShaker>> shakers;
        for (CameraShaker* shaker : engine::World::Get().FindObjectsOfType<CameraShaker>())
            shakers.push_back(engine::RefOf(shaker));
        return shakers;
    });
}
