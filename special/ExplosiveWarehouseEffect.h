#pragma once
// The scene parts of the explosive warehouse's blast: the dynamite and the two smoke bands.
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

struct ExplosiveWarehouseEffect {
    engine::Ref<engine::Image> dynamiteImage;
    engine::Ref<engine::Animator> dynamiteAnimator; // trigger "start"
    engine::Ref<engine::Image> smogX;               // the band across the chosen row
    engine::Ref<engine::Image> smogY;               // the band across the chosen column
    engine::Ref<engine::CanvasGroup> smogXCanvasGroup;
    engine::Ref<engine::CanvasGroup> smogYCanvasGroup;
};
