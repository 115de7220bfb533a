/*
 * Shows or hides the guide panel by sliding its "Body" to plus or minus half the screen height,
 * and switches "PanelSetting" on when the slide in has ended, unless a newer call has killed that
 * slide.
 */
#include "tutorial/GuideCanvasController.h"

#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

void GuideCanvasController::ToggleGuideCanvas(bool isShow) {
    gameObject->SetActive(isShow);
    engine::Transform* body = transform().Find("Body");
    if (!body) {
        engine::World::Get().NoteMissedName("Body", "child", Name());
        return;
    }
    engine::Transform* setting = transform().Find("PanelSetting");
    engine::Ref<engine::GameObject> panel = setting ? setting->gameObject->Handle() : engine::Ref<engine::GameObject>();
    // the last call wins: a second show waits its own second again
    engine::Tweens::Kill(body->gameObject->Id());
    int height = engine::Screen::height;
    // A screen 1080 high gives 540 to show and -540 to hide.
    float y = float(isShow ? height / 2 : -height / 2);
    engine::TweenRef slide = engine::Tweens::MoveY(*body, y, SLIDE_SECONDS).SetDelay(SLIDE_DELAY_SECONDS);
    if (isShow)
        slide.OnComplete([panel] {
            // The handle is looked up only now, since the panel may have gone during the delay.
            if (engine::GameObject* p = panel.Get()) p->SetActive(true);
        });
}

[[maybe_unused]] static const bool guideCanvasStaticsRegistered =
    engine::StaticState::Register(&GuideCanvasController::ResetStatics);

void GuideCanvasController::ResetStatics() { guideType.clear(); }
