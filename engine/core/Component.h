#pragma once
// Base of everything attached to a scene object.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SmallBlocks.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

// A number for each exact class of component, handed out on first use: what the world files
// components under, and a test of a component's class cheaper than a cast.
using ComponentKind = uint32_t;
[[nodiscard]] ComponentKind NextComponentKind();
template <class T>
[[nodiscard]] ComponentKind KindOf() {
    static const ComponentKind kind = NextComponentKind();
    return kind;
}

// The component as a T, or null. A final class (the engine's own components) is told by its kind,
// without the walk of the class tree a cast makes.
template <class T, class C>
[[nodiscard]] T* ComponentAs(C* component) {
    if constexpr (std::is_final_v<T>)
        return component->Kind() == KindOf<std::remove_cv_t<T>>() ? static_cast<T*>(component) : nullptr;
    else
        return dynamic_cast<T*>(component);
}

// Maps objects of a copied subtree to their copies, so references inside it follow the copy.
// Filled while the subtree is copied, then only read: sorted once, on the first read.
class CloneMap {
public:
    void Add(ObjectId from, GameObject* to) {
        entries_.emplace_back(Key(from), to);
        sorted_ = false;
    }
    [[nodiscard]] GameObject* Find(ObjectId from) const {
        if (!sorted_) {
            std::sort(entries_.begin(), entries_.end());
            sorted_ = true;
        }
        auto it =
            std::lower_bound(entries_.begin(), entries_.end(), std::pair<uint64_t, GameObject*>(Key(from), nullptr));
        return it != entries_.end() && it->first == Key(from) ? it->second : nullptr;
    }
    template <class T>
    void Remap(Ref<T>& ref) const;
    // Empty again, keeping its room.
    void Clear() {
        entries_.clear();
        sorted_ = true;
    }

private:
    static uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }
    mutable std::vector<std::pair<uint64_t, GameObject*>> entries_;
    mutable bool sorted_ = true;
};

// Components live in recycled blocks: scenes make and drop them by the thousand.
class Component : public SmallBlocks::Recycled {
public:
    virtual ~Component() = default;

    GameObject* gameObject = nullptr;  // the owner outlives its components
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] const std::string& Name() const;

    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;
    [[nodiscard]] virtual const char* TypeName() const = 0;
    [[nodiscard]] virtual ComponentKind Kind() const = 0;
    // This component as a behaviour, or null: the world's test, cheaper than a cast.
    [[nodiscard]] virtual Behaviour* AsBehaviour() { return nullptr; }
    // After a subtree is copied: point references to objects inside it at their copies.
    virtual void RemapReferences(const CloneMap& map) {}
    // Named values a game script can read ("type", "selected" ...).
    [[nodiscard]] virtual bool ScriptProperty(std::string_view name, std::string& out) const { return false; }

    template <class T>
    [[nodiscard]] Ref<T> SelfRef(T* self) const;

protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
};

}  // namespace engine

// Declares the copy and type name every component needs.
#define ENGINE_COMPONENT(Type)                                                                       \
public:                                                                                              \
    [[nodiscard]] std::unique_ptr<::engine::Component> Clone() const override {                      \
        return std::make_unique<Type>(*this);                                                        \
    }                                                                                                \
    [[nodiscard]] const char* TypeName() const override { return #Type; }                            \
    [[nodiscard]] ::engine::ComponentKind Kind() const override { return ::engine::KindOf<Type>(); } \
                                                                                                     \
private:
