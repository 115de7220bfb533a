#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/richtext/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Context {
    int order = 0;
    CanvasSpace space = CanvasSpace::Screen;
    bool underCanvas = false;
    float alpha = 1;
    bool blocks = true;
};

struct Placement {
    ScreenRect rect;
    float pixelScale = 1;
};

Placement Place(const GameObject* object, CanvasSpace space) {
    const Transform& t = object->transform;
    Vec3 center = t.Position();
    Vec3 scale = t.LossyScale();
    float w = t.size.x * std::abs(scale.x), h = t.size.y * std::abs(scale.y);
    float pixelScale = std::abs(scale.y);
    if (space == CanvasSpace::Camera) {
        if (Camera* cam = Camera::Main()) {
            float ppu = cam->orthographicSize ? Screen::height / (2 * cam->orthographicSize) : 1;
            center = cam->WorldToScreenPoint(center);
            w *= ppu;
            h *= ppu;
            pixelScale *= ppu;
        }
    }
    return {{center.x - w / 2, center.y - h / 2, w, h}, pixelScale};
}

void Walk(GameObject* object, Context ctx, std::vector<DrawItem>& out) {
    if (!object->ActiveSelf() || object->IsDestroyPending()) return;
    const Image* image = nullptr;
    const Text* text = nullptr;
    const RichText* richText = nullptr;
    for (auto& c : object->Components()) {
        if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && canvas->enabled) {
            if (!ctx.underCanvas) {
                ctx.underCanvas = true;
                ctx.space = canvas->space;
                ctx.order = canvas->sortingOrder;
            } else if (canvas->overrideSorting) {
                ctx.order = canvas->sortingOrder;
            }
        } else if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled) {
            ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
            ctx.blocks = g->ignoreParentGroups ? g->blocksRaycasts : ctx.blocks && g->blocksRaycasts;
        } else if (auto* i = dynamic_cast<const Image*>(c.get()); i && i->enabled) {
            image = i;
        } else if (auto* tx = dynamic_cast<const Text*>(c.get()); tx && tx->enabled) {
            text = tx;
        } else if (auto* rt = dynamic_cast<const RichText*>(c.get()); rt && rt->enabled) {
            richText = rt;
        }
    }
    if (image || text || richText) {
        Placement p = Place(object, ctx.space);
        DrawItem item;
        item.object = object;
        item.rect = p.rect;
        item.pixelScale = p.pixelScale;
        item.rotation = object->transform.WorldRotationZ();
        item.flipX = object->transform.LossyScale().x < 0;
        item.sortingOrder = ctx.order;
        if (image) {
            item.image = image;
            item.alpha = ctx.alpha * image->color.a;
            item.touchTarget = image->raycastTarget && ctx.blocks;
            out.push_back(item);
        }
        if (text) {
            item.image = nullptr;
            item.text = text;
            item.alpha = ctx.alpha * text->color.a;
            item.touchTarget = text->raycastTarget && ctx.blocks;
            out.push_back(item);
        }
        if (richText) {
            item.image = nullptr;
            item.text = nullptr;
            item.richText = richText;
            item.alpha = ctx.alpha * richText->color.a;
            item.touchTarget = richText->raycastTarget && ctx.blocks;
            out.push_back(item);
        }
    }
    for (Transform* child : object->transform.Children()) Walk(child->gameObject, ctx, out);
}

}  // namespace

std::vector<DrawItem> DrawList::Build() {
    std::vector<DrawItem> items;
    for (GameObject* root : World::Get().Roots()) Walk(root, Context{}, items);
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; });
    return items;
}

ScreenRect DrawList::RectOf(const GameObject* object) {
    CanvasSpace space = CanvasSpace::Screen;
    for (const Transform* t = &object->transform; t; t = t->Parent())
        if (auto* c = t->gameObject->GetComponent<Canvas>()) space = c->space;  // the outermost wins
    return Place(object, space).rect;
}

GameObject* DrawList::Hit(Vec2 screen) {
    auto items = Build();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->touchTarget && it->rect.Contains(screen)) return it->object;
    return nullptr;
}

GameObject* DrawList::Tap(Vec2 screen) {
    Input::TouchDown(screen);
    GameObject* hit = Hit(screen);
    for (GameObject* o = hit; o; o = o->transform.Parent() ? o->transform.Parent()->gameObject : nullptr) {
        if (auto* button = o->GetComponent<Button>(); button && button->enabled) {
            button->Press();  // a button that cannot be pressed still takes the touch
            return hit;
        }
        for (auto& c : o->Components())
            if (auto* handler = dynamic_cast<PointerClickHandler*>(c.get())) {
                handler->OnPointerClick();
                return hit;
            }
    }
    return hit;
}

}  // namespace engine
