/*
 * Suggests a move when the stage sits idle or the hint button is touched, by swelling the objects
 * that make up the move. Update drives it: new input ends the hint, otherwise idle time builds up
 * until ShowHint reads the position, asks the solver and collects objects through Pulse. DrawPulse
 * scales them from the sizes saved there. HideHint puts those sizes back, and must run before the
 * list is rebuilt, or a swollen size would be saved as the resting one.
 */
#include "hint/HintController.h"

#include <cmath>
#include <numbers>

#include "core/Block.h"
#include "core/Constants.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "hint/HintSettings.h"
#include "solver/PositionReader.h"
#include "solver/Solver.h"
#include "special/LandKindNames.h"

namespace {

using Type = StageMove::Type;

engine::GameObject* LandObject(int column, int row) {
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>())
        if (land->posX == column && land->posY == row) return land->gameObject;
    return nullptr;
}

} // namespace

void HintController::Awake() { instance = SelfRef(this); }

void HintController::Start() {
    // Starting from the present count keeps earlier touches from passing as new input in the first
    // Update.
    seenInput = engine::Input::EventCount();
    // Inactive objects are searched too, since a panel that is closed now may open later and cover
    // the stage; names not found are skipped.
    for (const std::string& name : blockerNames)
        if (engine::GameObject* blocker = engine::World::Get().FindIncludingInactive(name))
            blockers.push_back(blocker->Handle());
    engine::Ref<HintController> self = SelfRef(this);
    if (engine::Button* button = hintButton.Get())
        button->AddListener([self] {
            if (HintController* hint = self.Get()) hint->ShowHint();
        });
    SetEnabled(HintSettings::IsOn());
}

void HintController::OnDestroy() {
    // Another controller may have taken the reference in its own Awake; then it is left alone.
    if (instance.Get() == this) instance.Reset();
}

void HintController::RemapReferences(const engine::CloneMap& map) { map.Remap(hintButton); }

bool HintController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name != "hint") return false;
    out = HintText();
    return true;
}

// Leaves the stored setting as it is. Clearing idle makes the next automatic hint wait the full 8
// seconds.
void HintController::SetEnabled(bool on) {
    if (engine::Button* button = hintButton.Get()) button->gameObject->SetActive(on);
    if (!on) HideHint();
    idle = 0;
}

std::string HintController::HintText() const { return shown ? shown->Describe() : "none"; }

bool HintController::Blocked() const {
    for (const auto& blocker : blockers)
        if (engine::GameObject* b = blocker.Get(); b && b->ActiveInHierarchy()) return true;
    for (const auto& covers : coverChecks)
        if (covers()) return true;
    return engine::Engine::IsPaused();
}

void HintController::Update() {
    // the tutorial teaches its own moves
    if (!HintSettings::IsOn() || engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::TUTORIAL)) {
        HideHint();
        return;
    }
    unsigned long long input = engine::Input::EventCount();
    if (input != seenInput) {
        seenInput = input;
        idle = 0;
        HideHint();
        return;
    }
    if (shown) {
        if (Blocked()) {
            HideHint();
            return;
        }
        // Wraps at 6 seconds: 5.9 plus a 0.2 second frame gives 0.1, early in the next swell.
        phase = std::fmod(phase + engine::Time::deltaTime, PULSE_SECONDS + REST_SECONDS);
        DrawPulse();
        return;
    }
    idle += engine::Time::deltaTime;
    if (idle >= IDLE_SECONDS) ShowHint();
}

void HintController::ShowHint() {
    HideHint();
    // the touch that asked for it is not the input that ends it
    seenInput = engine::Input::EventCount();
    // Cleared even when no hint follows, so a try that finds nothing is repeated after another 8
    // seconds, not every frame.
    idle = 0;
    if (!HintSettings::IsOn() || Blocked()) return;
    std::optional<StagePosition> position = PositionReader::Read();
    if (!position) return;
    std::optional<StageMove> best = Solver::Best(*position);
    if (!best) return;
    shown = best;
    phase = 0;
    resting = false;
    engine::World& world = engine::World::Get();
    // Bit k stands for the die named with k + 1: a mask of 0b10 pulses "Dice (2)".
    for (int k = 0; k < StagePosition::HAND; ++k)
        if (best->dice & (1u << k)) Pulse(world.Find("Dice (" + std::to_string(k + 1) + ")"));
    switch (best->type) {
        case Type::REROLL:
            Pulse(world.Find(Constants::GAME_OBJECT_NAME::STAGE::MONEY_AREA));
            break;
        case Type::SLOT:
            if (engine::GameObject* slots = world.Find(LandKindNames::OBJECT::ITEM_SLOT))
                if (engine::Transform* slot = slots->transform.GetChild(best->slot)) Pulse(slot->gameObject);
            break;
        case Type::GOLD_MINE:
            Pulse(world.Find("Gold Mine Button"));
            break;
        case Type::EXPLOSIVE_WAREHOUSE:
            Pulse(world.Find("Explosive Warehouse Button"));
            break;
        case Type::ATTACK:
            break;
    }
    if (best->column > 0) Pulse(LandObject(best->column, best->row));
}

void HintController::HideHint() {
    for (const Pulsing& p : pulsing)
        if (engine::GameObject* object = p.object.Get()) object->transform.localScale = p.scale;
    pulsing.clear();
    shown.reset();
    // Drops the wake-up that a rest in DrawPulse may have left pending.
    CancelInvoke();
}

void HintController::Pulse(engine::GameObject* object) {
    if (!object) return;
    pulsing.push_back({object->Handle(), object->transform.localScale});
}

void HintController::DrawPulse() {
    // The first frame of a rest restores the exact sizes and sets one wake-up, at phase 1.5 for
    // 4.5 seconds later; the resting flag keeps later frames from adding more.
    if (phase >= PULSE_SECONDS) {
        if (resting) return;
        resting = true;
        for (const Pulsing& p : pulsing)
            if (engine::GameObject* object = p.object.Get()) object->transform.localScale = p.scale;
        // nothing to step until the next swell: only this wakes the loop for it
        Invoke(PULSE_SECONDS + REST_SECONDS - phase, [] {});
        return;
    }
    resting = false;
    // a soft swell from the resting size and back, each one starting at rest
    float swell = PULSE_SCALE * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * phase / PULSE_SECONDS));
    // Scaling from the saved size keeps frames from compounding: at phase 0.6 the cosine is -1, so
    // swell is 0.08 and the object stands at 1.08 times that size.
    for (const Pulsing& p : pulsing)
        if (engine::GameObject* object = p.object.Get()) object->transform.localScale = p.scale * (1 + swell);
    engine::Engine::RequestFrame();
}

[[maybe_unused]] static const bool hintControllerStaticsRegistered =
    engine::StaticState::Register([] { HintController::instance.Reset(); });
