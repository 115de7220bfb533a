/*
 * Maintains the parent and child links of the object tree and converts between local and world
 * placement. World values are computed on each call by walking parent_, with nothing cached, so
 * moving a parent shows at once in its descendants. SetParent also informs the World, which
 * updates its roots and scene ids and runs the wake, enable and disable steps.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject->name == childName) return c;
    World::Get().NoteMissedName(childName, "child", gameObject->name);
    return nullptr;
}

// Depth first: a match deep inside the first child is returned before a direct second child of
// that name.
static Transform* FindBelow(const Transform& parent, std::string_view name) {
    for (Transform* c : parent.Children()) {
        if (c->gameObject->name == name) return c;
        if (Transform* t = FindBelow(*c, name)) return t;
    }
    return nullptr;
}

Transform* Transform::FindDeep(std::string_view childName) const {
    if (Transform* hit = FindBelow(*this, childName)) return hit;
    World::Get().NoteMissedName(childName, "descendant", gameObject->name);
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World placement is read before the links change, since it derives from the old chain of
    // parents.
    Vec3 world = Position();
    Vec3 worldScale = LossyScale();
    float worldRot = WorldRotationZ();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    Transform* oldParent = parent_;
    // Being active depends on the parents too, so the old answer must be taken before parent_ is
    // replaced.
    bool wasActive = gameObject->ActiveInHierarchy();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Reads the new parent_, so the links must already be set: without a parent the object joins
    // the roots, otherwise it takes the parent's scene id.
    World::Get().OnParentChanged(gameObject, oldParent);
    if (bool nowActive = gameObject->ActiveInHierarchy(); nowActive != wasActive)
        World::Get().OnActiveChanged(gameObject, nowActive);
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
        // World scale 6 under a parent scale of 2 gives local 3. A parent scale of 0 cannot be
        // divided out, so the world value is kept as it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        localEulerAngles.z = worldRot - (parent_ ? parent_->WorldRotationZ() : 0.0f);
        SetPosition(world);
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so index counts places among the other siblings: with four
    // children, the 1 << 30 of SetAsLastSibling becomes 3.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Turns x towards y: (1, 0) by 90 degrees gives (0, 1). Zero degrees returns the point untouched,
// without rounding.
static Vec3 Rotate(Vec3 p, float degrees) {
    if (degrees == 0) return p;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// Scales, turns, then moves, and hands the result to the parent. With scale 2, rotation 90 and
// position (10, 0), local (1, 0) becomes (2, 0), (0, 2), then (10, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    p = Rotate(p, localEulerAngles.z) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the root's placement first and this one's last, and within a
// level the move, the turn, then the scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localEulerAngles.z);
    // A zero scale flattens its axis, so the original coordinate is lost and 0 stands in for it.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

// localPosition is in the parent's space, so this object's own scale and rotation play no part.
Vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

// A plain sum that is not wrapped: 270 under a parent at 180 gives 450.
float Transform::WorldRotationZ() const {
    float r = localEulerAngles.z;
    for (Transform* p = parent_; p; p = p->parent_) r += p->localEulerAngles.z;
    return r;
}

}  // namespace engine
