/*
 * Works out activity along the parent chain, and tells the world of renames, activity changes and
 * new components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (!t->gameObject->activeSelf_) return false;
    return true;
}

void GameObject::SetName(std::string name) { World::Get().Rename(this, std::move(name)); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The effective state is compared, not the flag: under an inactive parent, turning the flag on
    // gives false before and after, so the world isn't told.
    bool before = ActiveInHierarchy();
    activeSelf_ = active;
    bool after = ActiveInHierarchy();
    if (before != after) World::Get().OnActiveChanged(this, after);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->gameObject = this;
    // Taken before the move, which leaves component empty.
    Component* raw = component.get();
    components_.push_back(std::move(component));
    World::Get().OnComponentAttached(this, raw);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled && gameObject->ActiveInHierarchy(); }

}  // namespace engine
