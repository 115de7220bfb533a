#pragma once
// The stage map's geometry: the camera the map's layer is drawn through, and the page objects in it.
#include "engine/core/Math.h"
#include "scenes/Scenes.h"

namespace mapgeometry {

// The camera's half-height, world units: the map's layer is 4.5 units tall.
constexpr float CAMERA_SIZE = 2.25f;
// World units per page unit (the unit of the flag positions).
constexpr float PAGE_SCALE = 0.0072f;
// The page objects sit a little below the middle, clear of the header.
constexpr float PAGE_Y = -0.22f;
// A page's picture in page units: one page width and the strip it shares with each neighbour, and the
// view's height with some to spare.
constexpr float PAGE_PICTURE_WIDTH = 1483;
constexpr float PAGE_PICTURE_HEIGHT = 686;

// Where a flag takes touches, in page units about its position: no two flags of a path share any of it.
constexpr engine::Vec3 FLAG_TOUCH_AT = {2, 4, 0};
constexpr engine::Vec2 FLAG_TOUCH_SIZE = {36, 50};

// The view's width in world units at the layout's aspect.
[[nodiscard]] float CameraWidth();

} // namespace mapgeometry
