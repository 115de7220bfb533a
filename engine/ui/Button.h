#pragma once
// A pressable control: runs its listeners when clicked while interactable.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Button final : public Behaviour {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    [[nodiscard]] size_t ListenerCount() const { return listeners_.size(); }

    // Interactable here and in every fade group above it.
    [[nodiscard]] bool IsInteractable() const;
    // A click: runs the listeners if the button can be pressed; false when it cannot.
    bool Press();

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
