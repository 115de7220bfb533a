/*
 * Blinks a mark through its alpha while its dialogue box can be advanced, and can move it into the
 * box's lower right corner. The mark is hidden by alpha alone, so Update goes on checking for the
 * next wait.
 */
#include "tutorial/ContinueMark.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "tutorial/TutorialDialogueController.h"

bool ContinueMark::Waiting() const {
    const TutorialDialogueController* d = dialogue.Get();
    const engine::Button* b = box.Get();
    if (!d || !b || !TutorialDialogueController::isClickable || !b->IsInteractable()) return false;
    const engine::RichText* text = d->textMesh.Get();
    return text && !text->IsReading() && !text->IsUnreading() && !text->Markup().empty();
}

void ContinueMark::Update() {
    auto* image = gameObject->GetComponent<engine::Image>();
    if (!image) return;
    bool waiting = Waiting();
    // One full wave every 0.9 seconds: the alpha falls from 1 to 0.2 at 0.45 seconds and climbs
    // back.
    float blink = 0.5f + 0.5f * std::cos(float(engine::Time::time) * 6.2831853f / BLINK_SECONDS);
    image->color.a = waiting ? FAINTEST + (1 - FAINTEST) * blink : 0;
    const engine::Button* b = box.Get();
    if (!followBox || !b) return;
    // in the box's bottom padding, at the right end of its text
    const engine::Transform& t = b->transform();
    auto* layout = b->gameObject->GetComponent<engine::LayoutGroup>();
    float right = layout ? float(layout->padding.right) : 0, bottom = layout ? float(layout->padding.bottom) : 0;
    float sx = std::abs(t.localScale.x), sy = std::abs(t.localScale.y);
    engine::Vec3& at = transform().localPosition;
    // For an unscaled box 400 wide with 30 of right padding and a mark 20 wide, 200 - 30 - 10 puts
    // the mark's centre 160 right of the box's centre.
    at.x = t.localPosition.x + (t.size.x / 2 - right) * sx - transform().size.x / 2;
    at.y = t.localPosition.y + (-t.size.y / 2 + bottom / 2) * sy;
}

void ContinueMark::RemapReferences(const engine::CloneMap& map) {
    map.Remap(dialogue);
    map.Remap(box);
}
