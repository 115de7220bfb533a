#pragma once
// Holders that group the parts of a land the scene hands to Block.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

struct BlockComponent {
    struct UIAnimator {
        engine::Ref<engine::Animator> backgroundImageAnimator;  // drives the castle's four states
    };
    struct UIImage {
        engine::Ref<engine::Image> backgroundImage;
    };
    struct UISprite { // picture names in static storage, as the land's own
        std::string_view lastBlockNormal;
        std::string_view lastBlockClickable;
        std::string_view lastBlockDestoryable;
    };
    struct UITransform {
        engine::Ref<engine::GameObject> backgroundImageRect;
    };
    struct Controller {
        // The land's CameraShaker. The shaking belongs to the audio folder, which the core never
        // sees, so the core holds it as a behaviour; the audio folder's code casts it back.
        engine::Ref<engine::Behaviour> cameraShaker;
    };
};
