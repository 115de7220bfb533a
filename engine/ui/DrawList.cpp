#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/StaticState.h"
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

// Where an object's local frame lies in the world, handed down the walk so that no drawable climbs
// its parents: local (x, y) lands at (a x + c y, b x + d y) + origin. Scale and rotation are the
// products and sums Transform::LossyScale and Transform::WorldRotationZ give.
struct WorldFrame {
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 origin;
    Vec2 scale{1, 1};
    float rotation = 0;

    [[nodiscard]] WorldFrame Child(const Transform& t) const {
        WorldFrame f;
        const Vec3& p = t.localPosition;
        f.origin = {a * p.x + c * p.y + origin.x, b * p.x + d * p.y + origin.y};
        float cosine = 1, sine = 0;
        if (float turn = t.localEulerAngles.z; turn != 0) {
            float radians = turn * std::numbers::pi_v<float> / 180.0f;
            cosine = std::cos(radians);
            sine = std::sin(radians);
        }
        float sx = t.localScale.x, sy = t.localScale.y;
        f.a = (a * cosine + c * sine) * sx;
        f.b = (b * cosine + d * sine) * sx;
        f.c = (c * cosine - a * sine) * sy;
        f.d = (d * cosine - b * sine) * sy;
        f.scale = {scale.x * sx, scale.y * sy};
        f.rotation = rotation + t.localEulerAngles.z;
        return f;
    }
};

struct Placement {
    ScreenRect rect;
    float pixelScale = 1;
};

Placement Place(Vec3 center, Vec2 scale, Vec2 size, CanvasSpace space, const Camera* camera) {
    float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
    float pixelScale = std::abs(scale.y);
    if (space == CanvasSpace::Camera && camera) {
        float ppu = camera->orthographicSize ? Screen::height / (2 * camera->orthographicSize) : 1;
        center = camera->WorldToScreenPoint(center);
        w *= ppu;
        h *= ppu;
        pixelScale *= ppu;
    }
    return {{center.x - w / 2, center.y - h / 2, w, h}, pixelScale};
}

// What the list reads of one component: the fields of the four kinds it looks at.
struct PartState {
    bool enabled = false;
    bool first = false;  // a layer's own sorting; a group ignoring its parents; a touch target
    bool second = false; // a layer in camera space; a group blocking touches
    int order = 0;
    float alpha = 0;
    bool operator==(const PartState&) const = default;
};

enum class Part : uint8_t { None, Canvas, Group, Image, Text, RichText };

Part PartOf(ComponentKind kind) {
    if (kind == KindOf<Canvas>()) return Part::Canvas;
    if (kind == KindOf<CanvasGroup>()) return Part::Group;
    if (kind == KindOf<Image>()) return Part::Image;
    if (kind == KindOf<Text>()) return Part::Text;
    if (kind == KindOf<RichText>()) return Part::RichText;
    return Part::None;
}

// The fields of a picture, a text or a rich text.
template <class Graphic>
PartState ReadGraphic(const Component* c) {
    auto* g = static_cast<const Graphic*>(c);
    return {g->enabled, g->raycastTarget, false, 0, g->color.a};
}

PartState Read(Part part, const Component* c) {
    switch (part) {
        case Part::Canvas: {
            auto* canvas = static_cast<const Canvas*>(c);
            return {canvas->enabled, canvas->overrideSorting, canvas->space == CanvasSpace::Camera,
                    canvas->sortingOrder, 0};
        }
        case Part::Group: {
            auto* g = static_cast<const CanvasGroup*>(c);
            return {g->enabled, g->ignoreParentGroups, g->blocksRaycasts, 0, g->alpha};
        }
        case Part::Image:
            return ReadGraphic<Image>(c);
        case Part::Text:
            return ReadGraphic<Text>(c);
        case Part::RichText:
            return ReadGraphic<RichText>(c);
        case Part::None:
            break;
    }
    return {};
}

// What the list was made from, object by object in walking order. The next Build walks the tree
// comparing against it, and keeps the list when nothing differs: a still frame, or a touch in the
// frame that was just drawn, costs one walk that computes nothing and allocates nothing.
struct SeenObject {
    const GameObject* object = nullptr;
    ObjectId id;
    bool shown = false; // active and staying: its placement, components and children were read
    Vec3 position, scale;
    float rotation = 0;
    Vec2 size;
    uint32_t children = 0, components = 0;
    uint32_t firstPart = 0, parts = 0;
};

struct SeenPart {
    const Component* component = nullptr;
    uint32_t slot = 0; // its place among its object's components
    Part part = Part::None;
    PartState state;
};

struct SeenCamera {
    const Camera* camera = nullptr;
    ObjectId id;
    Vec3 position;
    float orthographicSize = 0;
    int screenWidth = 0, screenHeight = 0;
    bool operator==(const SeenCamera&) const = default;
};

SeenCamera LookAtCamera() {
    SeenCamera seen{nullptr, {}, {}, 0, Screen::width, Screen::height};
    if (const Camera* camera = Camera::Main()) {
        seen.camera = camera;
        seen.id = camera->gameObject->Id();
        seen.position = camera->gameObject->transform.Position();
        seen.orthographicSize = camera->orthographicSize;
    }
    return seen;
}

// The list, what it was made from, and the buffers it is made in: kept from frame to frame, so that
// making it again allocates nothing once they have grown to the scene.
struct Cache {
    bool built = false;
    std::vector<DrawItem> items;                    // drawing order
    std::vector<DrawItem> walked;                   // tree order
    std::vector<std::pair<int, uint32_t>> sortKeys; // sorting order, tree position
    std::vector<SeenObject> objects;
    std::vector<SeenPart> parts;
    SeenCamera camera;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

void Walk(Cache& cache, GameObject* object, Context ctx, const WorldFrame& parentFrame) {
    const Transform& t = object->transform;
    size_t at = cache.objects.size();
    SeenObject& seen = cache.objects.emplace_back();
    seen.object = object;
    seen.id = object->Id();
    seen.shown = object->ActiveSelf() && !object->IsDestroyPending();
    if (!seen.shown) return;
    seen.position = t.localPosition;
    seen.scale = t.localScale;
    seen.rotation = t.localEulerAngles.z;
    seen.size = t.size;
    seen.children = static_cast<uint32_t>(t.ChildCount());
    seen.components = static_cast<uint32_t>(object->Components().size());
    seen.firstPart = static_cast<uint32_t>(cache.parts.size());

    const Image* image = nullptr;
    const Text* text = nullptr;
    const RichText* richText = nullptr;
    PartState imageState, textState, richTextState;
    const auto& components = object->Components();
    for (uint32_t slot = 0; slot < components.size(); ++slot) {
        const Component* c = components[slot].get();
        Part part = PartOf(c->Kind());
        if (part == Part::None) continue;
        PartState s = Read(part, c);
        cache.parts.push_back({c, slot, part, s});
        if (!s.enabled) continue;
        switch (part) {
            case Part::Canvas:
                if (!ctx.underCanvas) {
                    ctx.underCanvas = true;
                    ctx.space = s.second ? CanvasSpace::Camera : CanvasSpace::Screen;
                    ctx.order = s.order;
                } else if (s.first) {
                    ctx.order = s.order;
                }
                break;
            case Part::Group:
                ctx.alpha = s.first ? s.alpha : ctx.alpha * s.alpha;
                ctx.blocks = s.first ? s.second : ctx.blocks && s.second;
                break;
            case Part::Image:
                image = static_cast<const Image*>(c);
                imageState = s;
                break;
            case Part::Text:
                text = static_cast<const Text*>(c);
                textState = s;
                break;
            case Part::RichText:
                richText = static_cast<const RichText*>(c);
                richTextState = s;
                break;
            case Part::None:
                break;
        }
    }
    cache.objects[at].parts = static_cast<uint32_t>(cache.parts.size()) - cache.objects[at].firstPart;

    WorldFrame frame = parentFrame.Child(t);
    if (image || text || richText) {
        Placement p = Place({frame.origin.x, frame.origin.y, 0}, frame.scale, t.size, ctx.space, cache.camera.camera);
        DrawItem item;
        item.object = object;
        item.rect = p.rect;
        item.pixelScale = p.pixelScale;
        item.rotation = frame.rotation;
        item.flipX = frame.scale.x < 0;
        item.sortingOrder = ctx.order;
        // an item for each graphic, each with only its own graphic set
        auto add = [&](const Image* i, const Text* tx, const RichText* r, const PartState& s) {
            item.image = i;
            item.text = tx;
            item.richText = r;
            item.alpha = ctx.alpha * s.alpha;
            item.touchTarget = s.first && ctx.blocks;
            cache.walked.push_back(item);
        };
        if (image) add(image, nullptr, nullptr, imageState);
        if (text) add(nullptr, text, nullptr, textState);
        if (richText) add(nullptr, nullptr, richText, richTextState);
    }
    for (Transform* child : t.Children()) Walk(cache, child->gameObject, ctx, frame);
}

// Whether the object and everything under it reads as it did when the list was made.
bool Unchanged(const Cache& cache, const GameObject* object, size_t& next) {
    if (next >= cache.objects.size()) return false;
    const SeenObject& seen = cache.objects[next++];
    if (seen.object != object || !(seen.id == object->Id())) return false;
    bool shown = object->ActiveSelf() && !object->IsDestroyPending();
    if (shown != seen.shown) return false;
    if (!shown) return true;
    const Transform& t = object->transform;
    const auto& components = object->Components();
    if (!(t.localPosition == seen.position) || !(t.localScale == seen.scale) || t.localEulerAngles.z != seen.rotation ||
        !(t.size == seen.size) || components.size() != seen.components ||
        static_cast<uint32_t>(t.ChildCount()) != seen.children)
        return false;
    for (uint32_t i = seen.firstPart; i < seen.firstPart + seen.parts; ++i) {
        const SeenPart& part = cache.parts[i];
        if (components[part.slot].get() != part.component || !(Read(part.part, part.component) == part.state))
            return false;
    }
    for (const Transform* child : t.Children())
        if (!Unchanged(cache, child->gameObject, next)) return false;
    return true;
}

bool StillValid(const Cache& cache) {
    if (!cache.built || !(LookAtCamera() == cache.camera)) return false;
    size_t next = 0;
    for (const GameObject* root : World::Get().Roots())
        if (!Unchanged(cache, root, next)) return false;
    return next == cache.objects.size();
}

void Rebuild(Cache& cache) {
    cache.walked.clear();
    cache.objects.clear();
    cache.parts.clear();
    cache.camera = LookAtCamera();
    for (GameObject* root : World::Get().Roots()) Walk(cache, root, Context{}, WorldFrame{});
    // Sorting order first, tree order within one order; the tree position as the second key keeps
    // the sort stable without the buffer a stable sort would allocate.
    cache.sortKeys.clear();
    for (uint32_t i = 0; i < cache.walked.size(); ++i) cache.sortKeys.emplace_back(cache.walked[i].sortingOrder, i);
    std::sort(cache.sortKeys.begin(), cache.sortKeys.end());
    cache.items.clear();
    for (const auto& key : cache.sortKeys) cache.items.push_back(cache.walked[key.second]);
    cache.built = true;
}

}  // namespace

void DrawList::ResetStatics() { TheCache() = Cache{}; }

[[maybe_unused]] static const bool drawListStaticsRegistered = StaticState::Register(&DrawList::ResetStatics);

const std::vector<DrawItem>& DrawList::Build() {
    Cache& cache = TheCache();
    if (!StillValid(cache)) Rebuild(cache);
    return cache.items;
}

ScreenRect DrawList::RectOf(const GameObject* object) {
    const Transform& t = object->transform;
    Vec3 scale = t.LossyScale();
    return Place(t.Position(), {scale.x, scale.y}, t.size, Canvas::SpaceOf(object), Camera::Main()).rect;
}

GameObject* DrawList::Hit(Vec2 screen) {
    const std::vector<DrawItem>& items = Build();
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
