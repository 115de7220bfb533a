/*
 * Drags a content object with the pointer and lets it coast afterwards. The pointer calls shift
 * the content at once through MoveContent, while Update reads the drag's speed off the content's
 * own positions and, once the drag has ended, spends that speed through MoveContent too. Both
 * share velocity: Update measures and slows it, and MoveContent zeroes an axis on which a listener
 * kept the content back.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"

namespace engine {

namespace {

// How fast the drag's speed follows the finger: the speed of the last tenth of a second or so counts.
constexpr float VELOCITY_FOLLOW = 10;

} // namespace

float ScrollRect::UnitsPerPixel() const {
    GameObject* moved = content.Get();
    if (!moved) return 1;
    if (Canvas::SpaceOf(moved) != CanvasSpace::Camera) return 1;
    Camera* camera = Camera::Main();
    if (!camera || Screen::height <= 0) return 1;
    // The orthographic size is half the view's height: at size 5 on a screen 1000 pixels high, a
    // pixel is 2 * 5 / 1000 = 0.01 units.
    return 2 * camera->orthographicSize / float(Screen::height);
}

void ScrollRect::MoveContent(Vec3 offset) {
    GameObject* moved = content.Get();
    if (!moved) return;
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    offset.z = 0;
    Vec3 to = moved->transform.Position() + offset;
    moved->transform.SetPosition(to);
    // The size is read again on each pass, so a listener added during the calls is heard as well.
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
    // held back by a listener (a wall): the content does not push on against it
    if (!(moved = content.Get())) return;
    Vec3 now = moved->transform.Position();
    if (std::abs(now.x - to.x) > 1e-5f) velocity.x = 0;
    if (std::abs(now.y - to.y) > 1e-5f) velocity.y = 0;
}

void ScrollRect::OnBeginDrag(Vec2 screen) {
    dragging_ = true;
    pointer_ = screen;
    velocity = {};
}

void ScrollRect::OnDrag(Vec2 screen) {
    // A drag without a begin starts here, so its first offset is zero and the content does not
    // jump.
    if (!dragging_) OnBeginDrag(screen);
    Vec2 moved = screen - pointer_;
    pointer_ = screen;
    float units = UnitsPerPixel();
    if (moved.x != 0 || moved.y != 0) MoveContent({moved.x * units, moved.y * units, 0});
}

void ScrollRect::OnEndDrag() {
    dragging_ = false;
    if (!inertia) velocity = {};
}

void ScrollRect::Update() {
    GameObject* moved = content.Get();
    if (!moved) return;
    float dt = Time::deltaTime;
    Vec3 position = moved->transform.Position();
    if (dragging_) {
        if (dt > 0 && lastFrameKnown_) {
            // Measured from the content, not the pointer: a finger held still, or content held
            // back, brings the speed down before the release.
            Vec3 frameVelocity = (position - lastFramePosition_) * (1 / dt);
            velocity = Lerp(velocity, frameVelocity, std::min(1.0f, dt * VELOCITY_FOLLOW));
        }
    } else if (inertia && (velocity.x != 0 || velocity.y != 0) && dt > 0) {
        // At a rate of 0.135, half a second keeps 0.135^0.5, about 0.37 of the speed, whatever the
        // frame rate.
        float keep = std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        velocity = velocity * keep;
        float rest = REST_SPEED * UnitsPerPixel();
        if (std::abs(velocity.x) < rest) velocity.x = 0;
        if (std::abs(velocity.y) < rest) velocity.y = 0;
        if (velocity.x != 0 || velocity.y != 0) MoveContent(velocity * dt);
        if ((moved = content.Get())) position = moved->transform.Position();
    }
    // Taken after the coasting move, so the next frame's difference starts from where the content
    // really stands.
    lastFramePosition_ = position;
    lastFrameKnown_ = true;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
    lastFrameKnown_ = false;
}

ScrollRect* ScrollRect::Under(Vec2 screen) {
    GameObject* hit = DrawList::Hit(screen);
    for (GameObject* o = hit; o; o = o->transform.Parent() ? o->transform.Parent()->gameObject : nullptr) {
        // A disabled view is passed over, and the search goes on to the parents.
        auto* view = o->GetComponent<ScrollRect>();
        if (view && view->IsActiveAndEnabled()) return view;
    }
    return nullptr;
}

} // namespace engine
