#pragma once
// The blinking mark in a dialogue box's corner: it shows while the box waits for a touch or the advance key (its
// line read out, the box shown and taking touches) and tells the player that the box goes on from there.
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

class TutorialDialogueController;

class ContinueMark : public engine::Behaviour {
    ENGINE_COMPONENT(ContinueMark)
public:
    engine::Ref<TutorialDialogueController> dialogue;
    engine::Ref<engine::Button> box; // the box that takes the touch
    // Whether the mark keeps to the box's lower right corner as the box grows with its text; else it stays put.
    bool followBox = false;

    static constexpr float BLINK_SECONDS = 0.9f;
    static constexpr float FAINTEST = 0.2f;

    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

    [[nodiscard]] bool Waiting() const;
};
