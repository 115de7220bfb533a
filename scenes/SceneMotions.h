#pragma once
// Small looks of scene content that the game's controllers leave to the scene: a marker that bobs, a part that
// pops in when its animation player is enabled, and result lines that count up when their panel shows.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class CanvasGroup;
class Text;
} // namespace engine

namespace scenemotions {

// Bobs up and down by `height` local units for as long as it is shown.
class Bob : public engine::Behaviour {
    ENGINE_COMPONENT(Bob)
public:
    float height = 6;
    float period = 1.1f;

    void OnEnable() override;
    void OnDisable() override;

private:
    float restY_ = 0;
    bool rested_ = false;
};

// Grows and shrinks a little about its size each time it is shown, `pulses` times, then rests at its size
// (0: for as long as it is shown). A screen with a pulse that never ends is drawn every frame.
class Pulse : public engine::Behaviour {
    ENGINE_COMPONENT(Pulse)
public:
    float grow = 1.12f;
    float period = 1.2f;
    int pulses = 0;

    void OnEnable() override;
    void OnDisable() override;
};

// Hidden while its animation player is disabled; pops in (grows past its size and settles) once it is enabled.
class AppearWhenPlayed : public engine::Behaviour {
    ENGINE_COMPONENT(AppearWhenPlayed)
public:
    engine::Ref<engine::Animator> player;
    engine::Ref<engine::CanvasGroup> group;
    static constexpr float POP_TIME = 0.35f;

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool shown_ = false;
};

// When its object shows, each text counts up from 0 to the number it holds (a "%" or other end is kept).
class CountUp : public engine::Behaviour {
    ENGINE_COMPONENT(CountUp)
public:
    std::vector<engine::Ref<engine::Text>> texts;
    float duration = 0.8f;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Line {
        engine::Ref<engine::Text> text;
        std::string shown; // what it holds, given back at the end
        long long number = 0;
        std::string ending;
    };
    std::vector<Line> lines_;
    float elapsed_ = 0;
};

} // namespace scenemotions
