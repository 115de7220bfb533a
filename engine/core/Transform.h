#pragma once
// Placement of an object in its parent: local position, z rotation, scale, rectangle size.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SmallBlocks.h"

namespace engine {

class GameObject;

class Transform {
public:
    GameObject* gameObject = nullptr;

    Vec3 localPosition;
    Vec3 localEulerAngles;  // degrees; only z turns the 2D picture
    Vec3 localScale = Vec3::One();
    Vec2 size{0, 0};          // width and height of the rectangle, in local units, centred

    [[nodiscard]] Transform* Parent() const { return parent_; }
    // Its room comes from the small blocks, as an object's components do.
    using ChildList = std::vector<Transform*, SmallBlocks::Allocator<Transform*>>;
    [[nodiscard]] const ChildList& Children() const { return children_; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] Transform* Find(std::string_view childName) const;  // direct children by name, active or not
    [[nodiscard]] Transform* FindDeep(std::string_view childName) const;  // descendants in tree order

    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // World placement, derived from the chain of parents.
    [[nodiscard]] Vec3 Position() const;
    void SetPosition(Vec3 world);
    [[nodiscard]] Vec3 LossyScale() const;
    [[nodiscard]] float WorldRotationZ() const;
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;

private:
    friend class World;
    friend class GameObject;
    Transform* parent_ = nullptr;
    ChildList children_;
};

}  // namespace engine
