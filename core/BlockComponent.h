#pragma once
// Holders that group the parts of a land the scene hands to Block.
#include <string>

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
    struct UISprite {
        std::string lastBlockNormal;
        std::string lastBlockClickable;
        std::string lastBlockDestoryable;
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
