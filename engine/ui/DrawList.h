#pragma once
// What is on screen, back to front, with screen rectangles: shared by the renderer and by
// touch dispatch, so that a touch reaches exactly what the player sees on top.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Image;
class RichText;
class Text;

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner, screen pixels, y up
    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    [[nodiscard]] Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

struct DrawItem {
    GameObject* object = nullptr;
    const Image* image = nullptr; // one of image, text and rich text is set
    const Text* text = nullptr;
    const RichText* richText = nullptr;
    ScreenRect rect;
    float rotation = 0;  // degrees, counter-clockwise
    bool flipX = false;  // mirrored: a negative scale across
    float alpha = 1;     // fade groups and the graphic's own alpha multiplied
    float pixelScale = 1;  // screen pixels per local unit, for font sizes
    int sortingOrder = 0;
    bool touchTarget = false;   // raycast target, under groups that block
};

// Behaviours that want a touch without being a button.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

class DrawList {
public:
    // Every active image, text and rich text in drawing order (sorting order, then tree order). The list is
    // kept, and made again only when something it was made from has changed; it holds until the next
    // Build.
    [[nodiscard]] static const std::vector<DrawItem>& Build();
    // The screen rectangle of an object, from its rectangle size (zero size: a point).
    [[nodiscard]] static ScreenRect RectOf(const GameObject* object);
    // The topmost touch target under the point, or null.
    [[nodiscard]] static GameObject* Hit(Vec2 screen);
    // A touch at the point: the topmost target, then the first button or click handler up its
    // parents. Returns the object hit (null when nothing was there).
    static GameObject* Tap(Vec2 screen);

    static void ResetStatics(); // the kept list
};

}  // namespace engine
