#pragma once
// The home screen: its start button shows the loading picture and moves on to the map.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
}
class LevelLoader;

class StartUIController : public engine::Behaviour {
    ENGINE_COMPONENT(StartUIController)
public:
    std::string startButtonLoadingImage;
    engine::Ref<LevelLoader> levelLoader;
    engine::Ref<engine::Image> startButtonImage;

    void Awake() override;

    void ClickStartButton();
};
