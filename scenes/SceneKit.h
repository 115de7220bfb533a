#pragma once
// Small helpers the scene builders share to make objects, pictures, texts and buttons.
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scenekit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The game's ink for texts on light panels, and the dim laid over a screen under a popup.
inline constexpr Color INK = Color::Rgba(60, 40, 30);
inline constexpr Color DIM = Color::Rgba(0, 0, 0, 150);

// An empty object at a local position, optionally with a rectangle size.
GameObject* Node(GameObject* parent, const std::string& name, Vec3 localPosition = {}, Vec2 size = {});
// A root drawing layer in screen pixels (origin bottom left), with a sorting order.
GameObject* ScreenCanvas(const std::string& name, int sortingOrder);
// A picture; raycast decides whether it takes touches.
engine::Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec3 localPosition,
                       Vec2 size, Color color = Color::White(), bool raycast = false);
// A text in the object's rectangle.
engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec3 localPosition,
                    Vec2 size, int fontSize, Color color = Color::White());
// A bold text; its colour is always given, as bold captions sit on both light panels and dark buttons.
engine::Text* BoldLabel(GameObject* parent, const std::string& name, const std::string& text, Vec3 localPosition,
                        Vec2 size, int fontSize, Color color);
// A picture that is a button; the listener may be empty and added later.
engine::Button* PressButton(GameObject* parent, const std::string& name, const std::string& sprite, Vec3 localPosition,
                            Vec2 size, std::function<void()> onClick = nullptr);
// A large button whose caption is written over its picture: bold and white, the same on every such button
// of a screen; captionX moves it off the picture's icon.
engine::Button* CaptionedButton(GameObject* parent, const std::string& name, const std::string& sprite,
                                Vec3 localPosition, Vec2 size, const std::string& caption, float captionX,
                                std::function<void()> onClick = nullptr);

// The popup panel's art ("popupPanel") draws a dashed frame inside its edge and a ribbon on its top edge.
// From the panel's middle, for a panel of that height: a button of that height resting on the frame's bottom,
// a title of that font size hanging under the ribbon, each with room to breathe.
[[nodiscard]] float PanelBottomButtonY(float panelHeight, float buttonHeight);
[[nodiscard]] float PanelTitleY(float panelHeight, int fontSize);
// A small button in the panel's top right corner, inside the frame.
[[nodiscard]] Vec3 PanelCornerButtonAt(Vec2 panelSize, Vec2 buttonSize);

// A fade group on the object.
engine::CanvasGroup* FadeGroup(GameObject* object, float alpha = 1, bool interactable = true, bool blocks = true);
// A nested drawing layer on the object.
engine::Canvas* Layer(GameObject* object, int sortingOrder, bool overrideSorting = true);

// How far apart two colours read, as the WCAG contrast ratio counts it: 1 (the same) to 21 (black on white).
[[nodiscard]] double ContrastRatio(Color a, Color b);

}  // namespace scenekit
