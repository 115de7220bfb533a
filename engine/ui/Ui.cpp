/*
 * Answers questions about a UI object by walking from it up through its parents: the combined
 * alpha, whether it may be pressed or hit, which canvas sorts it and in which space it is drawn.
 * No result is cached, so a change on a parent counts from the next call. Button::Press asks the
 * same walk before it calls its listeners.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Hands the enabled groups to fn from the object outwards, until fn returns false or a group
// ignores its parents. That group itself still counts; a disabled one is skipped along with its
// ignoreParentGroups.
template <class Fn>
static void WalkGroups(const GameObject* object, Fn fn) {
    for (const Transform* t = &object->transform; t; t = t->Parent()) {
        for (auto& c : t->gameObject->Components()) {
            auto* g = ComponentAs<const CanvasGroup>(c.get());
            if (!g || !g->enabled) continue;
            if (!fn(*g)) return;
            if (g->ignoreParentGroups) return;
        }
    }
}

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float a = 1;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // Alphas multiply: a group at 0.5 inside another at 0.5 gives 0.25.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        ok = ok && g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        ok = ok && g.blocksRaycasts;
        return ok;
    });
    return ok;
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject);
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    ObjectId self = gameObject->Id();
    auto listeners = listeners_;  // a listener may change the list or destroy this button
    for (auto& l : listeners) {
        // Checked by id before each call, since the previous listener may have destroyed the
        // button and the pointer would then dangle.
        if (!IsObjectAlive(self)) break;
        if (l) l();
    }
    return true;
}

const Canvas* Canvas::SortingCanvasOf(const GameObject* object) {
    const Canvas* root = nullptr;
    for (const Transform* t = &object->transform; t; t = t->Parent()) {
        if (auto* c = t->gameObject->GetComponent<Canvas>(); c && c->enabled) {
            // The nearest overriding canvas wins at once; without one, the last canvas met, the
            // outermost enabled one, is the answer.
            if (c->overrideSorting) return c;
            root = c;
        }
    }
    return root;
}

CanvasSpace Canvas::SpaceOf(const GameObject* object) {
    // Unlike the sorting search, this one counts disabled canvases too; an object under no canvas
    // is taken as screen space.
    CanvasSpace space = CanvasSpace::Screen;
    for (const Transform* t = &object->transform; t; t = t->Parent())
        if (auto* c = t->gameObject->GetComponent<Canvas>()) space = c->space; // the outermost wins
    return space;
}

int Canvas::SortingOrderOf(const GameObject* object) {
    const Canvas* c = SortingCanvasOf(object);
    return c ? c->sortingOrder : 0;
}

}  // namespace engine
