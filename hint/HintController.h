#pragma once
// The stage's hint: after a while without input, or when the hint button is touched, the dice and the
// land of the solver's best move pulse gently, a swell now and then, until the next input. Off while the
// settings say so.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "solver/StageMove.h"

class HintController : public engine::Behaviour {
    ENGINE_COMPONENT(HintController)
public:
    static constexpr float IDLE_SECONDS = 8;
    static constexpr float PULSE_SECONDS = 1.2f; // one swell and back
    static constexpr float PULSE_SCALE = 0.08f;  // at its largest, this much bigger
    // still between swells, so that a stage left alone needs no frames most of the time
    static constexpr float REST_SECONDS = 4.8f;

    // The stage's one hint, while its scene lives.
    static inline engine::Ref<HintController> instance;

    engine::Ref<engine::Button> hintButton; // set by the scene; hidden while hints are off
    // Set by the scene: the objects that, while one of them is open, cover the stage; no hint shows then.
    // Found by name at the start, once the whole scene is built.
    std::vector<std::string> blockerNames;
    // Set by the scene: what covers the stage without being hidden when closed (a panel slid out of
    // view, an advert built over the game later); no hint shows while one of them says true.
    std::vector<std::function<bool()>> coverChecks;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
    // "hint": what `print hint` reads.
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    // The best move now, pulsing; nothing when there is none or something covers the stage.
    void ShowHint();
    void HideHint();
    // The settings switch: off hides the hint and the button.
    void SetEnabled(bool on);
    // "dice 2 5 land 3 1" and the like while a hint shows, "none" otherwise.
    [[nodiscard]] std::string HintText() const;

private:
    struct Pulsing {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 scale;
    };
    [[nodiscard]] bool Blocked() const;
    void Pulse(engine::GameObject* object);
    void DrawPulse();

    std::vector<engine::Ref<engine::GameObject>> blockers;
    std::optional<StageMove> shown;
    std::vector<Pulsing> pulsing;
    unsigned long long seenInput = 0;
    float idle = 0;
    float phase = 0; // into the current swell and rest
    bool resting = false;
};
