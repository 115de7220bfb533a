/*
 * Builds screen objects in code, each helper resting on a simpler one: Node makes the object,
 * Picture and Label put one component on it, and the button helpers add a listener and a caption
 * to those. The drawing helpers return the component, so a caller can go on setting it and reach
 * the object through gameObject. FadeGroup and Layer instead add to an object that already exists.
 * The panel functions only work out positions from the panel's middle, with y upwards, and
 * ContrastRatio only compares two colours.
 */
#include "scenes/SceneKit.h"

#include <algorithm>
#include <cmath>

#include "scenes/Scenes.h"

namespace scenekit {

// The world creates the object and callers get a plain pointer. A null parent makes a root object,
// as ScreenCanvas does.
GameObject* Node(GameObject* parent, const std::string& name, Vec3 localPosition, Vec2 size) {
    GameObject* o = engine::World::Get().CreateObject(name, parent);
    o->transform.localPosition = localPosition;
    o->transform.size = size;
    return o;
}

GameObject* ScreenCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = Node(nullptr, name, {0, 0, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)});
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return o;
}

engine::Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec3 localPosition,
                       Vec2 size, Color color, bool raycast) {
    GameObject* o = Node(parent, name, localPosition, size);
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec3 localPosition,
                    Vec2 size, int fontSize, Color color) {
    GameObject* o = Node(parent, name, localPosition, size);
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

engine::Text* BoldLabel(GameObject* parent, const std::string& name, const std::string& text, Vec3 localPosition,
                        Vec2 size, int fontSize, Color color) {
    engine::Text* label = Label(parent, name, text, localPosition, size, fontSize, color);
    label->bold = true;
    return label;
}

// The picture is made with raycast on, since the button needs its touches.
engine::Button* PressButton(GameObject* parent, const std::string& name, const std::string& sprite,
                            Vec3 localPosition, Vec2 size, std::function<void()> onClick) {
    engine::Image* image = Picture(parent, name, sprite, localPosition, size, Color::White(), true);
    auto* button = image->gameObject->AddComponent<engine::Button>();
    // An empty function is not added, because calling one throws.
    if (onClick) button->AddListener(std::move(onClick));
    return button;
}

namespace {
// The popup panel's art in parts of its size: the dashed frame's line (its outer side) from each edge, and the
// ribbon's lower edge from the top.
constexpr float FRAME_SIDE = 24.0f / 600, FRAME_TOP = 24.0f / 400, FRAME_BOTTOM = 32.0f / 400;
// The art's measures are fractions, so they grow with the panel, while the breathing space below
// is a fixed distance.
constexpr float RIBBON_BOTTOM = 32.0f / 400;
constexpr float BREATHING = 12;           // between the frame or the ribbon and what sits by it
constexpr float CAPTION_SIZE = 32;        // a large button's caption
constexpr float INK_ABOVE_MIDDLE = 0.45f; // a line's letters reach this far above its middle, in font sizes
} // namespace

// The caption's rectangle is narrowed by twice its shift so that it never passes the button's
// edge. With width 330 and captionX 22 it is 286 wide and spans -121 to 165: it ends at the right
// edge and leaves 44 free on the left for the icon. A negative captionX mirrors this.
engine::Button* CaptionedButton(GameObject* parent, const std::string& name, const std::string& sprite,
                                Vec3 localPosition, Vec2 size, const std::string& caption, float captionX,
                                std::function<void()> onClick) {
    engine::Button* button = PressButton(parent, name, sprite, localPosition, size, std::move(onClick));
    // a little above the middle: the button's face sits above its shadow
    BoldLabel(button->gameObject, name + " Caption", caption, {captionX, 3, 0}, {size.x - 2 * std::abs(captionX), 48},
              int(CAPTION_SIZE), Color::White());
    return button;
}

// For a panel 400 tall and a button 80 tall: -200 + 32 + 12 + 40 = -116, the button's middle.
float PanelBottomButtonY(float panelHeight, float buttonHeight) {
    return -panelHeight / 2 + panelHeight * FRAME_BOTTOM + BREATHING + buttonHeight / 2;
}

// Places the line's middle so that the tops of its letters, not its rectangle, clear the ribbon.
// For height 400 and font size 40: 200 - 32 - 12 - 18 = 138.
float PanelTitleY(float panelHeight, int fontSize) {
    return panelHeight / 2 - panelHeight * RIBBON_BOTTOM - BREATHING - INK_ABOVE_MIDDLE * float(fontSize);
}

// For a 600 by 400 panel and a 60 by 60 button: x is 300 - 24 - 12 - 30 = 234 and y is 200 - 24 -
// 12 - 30 = 134.
Vec3 PanelCornerButtonAt(Vec2 panelSize, Vec2 buttonSize) {
    return {panelSize.x / 2 - panelSize.x * FRAME_SIDE - BREATHING - buttonSize.x / 2,
            panelSize.y / 2 - panelSize.y * FRAME_TOP - BREATHING - buttonSize.y / 2, 0};
}

// Adds a new group at each call without looking for one already there, so call it once per object.
engine::CanvasGroup* FadeGroup(GameObject* object, float alpha, bool interactable, bool blocks) {
    auto* g = object->AddComponent<engine::CanvasGroup>();
    g->alpha = alpha;
    g->interactable = interactable;
    g->blocksRaycasts = blocks;
    return g;
}

engine::Canvas* Layer(GameObject* object, int sortingOrder, bool overrideSorting) {
    auto* c = object->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    c->overrideSorting = overrideSorting;
    return c;
}

// Relative luminance, 0 for black to 1 for white. Channels are clamped and turned from sRGB to
// linear light before weighting, so a channel of 0.5 counts as about 0.21. Alpha is ignored, so a
// see-through colour is rated as if it were solid.
static double Luminance(Color c) {
    auto linear = [](float channel) {
        double v = std::clamp(double(channel), 0.0, 1.0);
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The lighter colour goes on top, so the order of the arguments does not matter. The 0.05 keeps
// the divisor above zero: white on black gives 1.05 / 0.05 = 21.
double ContrastRatio(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace scenekit
