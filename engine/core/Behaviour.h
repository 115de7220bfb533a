#pragma once
// A component with the engine's life steps: creation, start, frame, pause, quit, destroy.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class Routine;

class Behaviour : public Component {
public:
    bool enabled = true;

    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] Behaviour* AsBehaviour() final { return this; }

    // Life steps, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // A routine that waits; it stops when this object is destroyed.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();
    // Calls fn after delay seconds of game time (0 = next frame), while this object lives.
    void Invoke(float delay, std::function<void()> fn);
    void CancelInvoke();

    [[nodiscard]] bool HasAwoken() const { return awoken_; }
    [[nodiscard]] bool HasStarted() const { return started_; }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled(other.enabled) {}

private:
    friend class World;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
};

}  // namespace engine
