#pragma once
// A view whose content the player drags sideways (or up and down): the content follows the finger, and
// once let go it coasts on and slows down as a phone's list does. Its listeners hear every move of the
// content the view makes, dragged or coasting; a listener that holds the content back stops the coasting.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class ScrollRect : public Behaviour {
    ENGINE_COMPONENT(ScrollRect)
public:
    Ref<GameObject> content;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    // The share of its speed the coasting content keeps after one second (a phone's list keeps about this).
    float decelerationRate = 0.135f;
    // Below this many screen pixels a second the coasting ends.
    static constexpr float REST_SPEED = 2;

    // World units a second, along the axes the view moves.
    Vec3 velocity;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }

    // The pointer, in screen pixels (origin bottom left).
    void OnBeginDrag(Vec2 screen);
    void OnDrag(Vec2 screen);
    void OnEndDrag();
    [[nodiscard]] bool IsDragging() const { return dragging_; }
    [[nodiscard]] bool IsMoving() const { return dragging_ || velocity.x != 0 || velocity.y != 0; }
    void StopMovement() { velocity = {}; }

    void Update() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(content); }

    // The view a touch at the point would drag: the nearest one above the topmost touch target there, if
    // that target takes touches; null when the point is on something else.
    [[nodiscard]] static ScrollRect* Under(Vec2 screen);

private:
    // World units per screen pixel where the content is drawn.
    [[nodiscard]] float UnitsPerPixel() const;
    // Moves the content by the world offset, along the view's axes, and tells the listeners.
    void MoveContent(Vec3 offset);

    std::vector<std::function<void()>> listeners_;
    bool dragging_ = false;
    Vec2 pointer_;
    Vec3 lastFramePosition_;
    bool lastFrameKnown_ = false;
};

} // namespace engine
