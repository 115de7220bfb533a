#pragma once
// A scene object: name, active flag, transform in a tree of objects, and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SmallBlocks.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// Objects live in recycled blocks, as components do.
class GameObject : public SmallBlocks::Recycled {
    std::string name_;

public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // Read-only: a rename goes through SetName, so that the world's index of names sees it.
    const std::string& name = name_;
    Transform transform;

    void SetName(std::string name);

    [[nodiscard]] ObjectId Id() const { return id_; }
    [[nodiscard]] Ref<GameObject> Handle() { return {id_, this}; }
    [[nodiscard]] int SceneId() const { return sceneId_; }

    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    void SetActive(bool active);

    [[nodiscard]] bool IsDestroyPending() const { return destroyPending_; }

    // Components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] Ref<T> GetRef() const {
        T* t = GetComponent<T>();
        return t ? Ref<T>(id_, t) : Ref<T>();
    }
    // This object first, then its descendants in tree order.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    using ComponentList = std::vector<std::unique_ptr<Component>, SmallBlocks::Allocator<std::unique_ptr<Component>>>;
    [[nodiscard]] const ComponentList& Components() const { return components_; }

private:
    friend class World;
    GameObject() = default;
    void AttachComponent(std::unique_ptr<Component> component);

    ObjectId id_{};
    using NameList = std::vector<GameObject*, SmallBlocks::Allocator<GameObject*>>;
    NameList* namesakes_ = nullptr;                 // the world's list of the objects of this name
    uint32_t nameSlot_ = 0;                         // and the place in it
    int sceneId_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool destroyNotified_ = false;
    ComponentList components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children()) {
        if (auto* t = child->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (Transform* child : transform.Children()) {
        auto sub = child->gameObject->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (auto* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
}

inline Transform& Component::transform() const { return gameObject->transform; }
inline const std::string& Component::Name() const { return gameObject->name; }

template <class T>
Ref<T> Component::SelfRef(T* self) const {
    // the handle follows the object that holds self, whoever asks
    return self ? Ref<T>(self->gameObject->Id(), self) : Ref<T>();
}

// A reference to a component that follows its own object; empty for null.
template <class T>
[[nodiscard]] Ref<T> RefOf(T* component) {
    return component ? component->SelfRef(component) : Ref<T>();
}

template <class T>
void CloneMap::Remap(Ref<T>& ref) const {
    T* raw = ref.Raw();
    if (!raw) return;
    GameObject* copy = Find(ref.Owner());
    if (!copy) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        ref = copy->Handle();
    } else {
        // the copy holds the component of the same kind at the same place
        GameObject* original = nullptr;
        if constexpr (std::is_base_of_v<Component, T>) original = raw->gameObject;
        if (!original) return;
        const auto& from = original->Components();
        const auto& to = copy->Components();
        for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
            if (from[i].get() == raw) {
                ref = Ref<T>(copy->Id(), static_cast<T*>(to[i].get())); // a copy of the same class
                return;
            }
        }
    }
}

}  // namespace engine
