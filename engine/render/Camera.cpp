/*
 * Finds the first usable camera and converts between screen pixels and world units; both
 * conversions measure from the camera's position and pass z through unchanged.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"

namespace engine {

Camera* Camera::Main() { return World::Get().FindObjectOfType<Camera>(); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 c = gameObject->transform.Position();
    // The screen height spans 2 * orthographicSize units: at size 5 and 828 pixels, one pixel is
    // 10 / 828, about 0.012 units.
    float unitsPerPixel = Screen::height ? 2 * orthographicSize / float(Screen::height) : 0;
    return {c.x + (screen.x - Screen::width / 2.0f) * unitsPerPixel,
            c.y + (screen.y - Screen::height / 2.0f) * unitsPerPixel, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 c = gameObject->transform.Position();
    float pixelsPerUnit = orthographicSize ? Screen::height / (2 * orthographicSize) : 0;
    return {Screen::width / 2.0f + (world.x - c.x) * pixelsPerUnit,
            Screen::height / 2.0f + (world.y - c.y) * pixelsPerUnit, world.z};
}

}  // namespace engine
