/*
 * Rebuilds the engine for each test and drives a stage from its load to an attack through static
 * helpers. SetUp resets the engine, installs the default services, registers the scenes and seeds
 * the random generator. A test then calls LoadStage before it asks for a land, a die or a
 * controller, because those helpers search the current world each time and keep no pointers. Land
 * and dice values are read from and written to the text shown on the objects. Touches press the
 * real buttons inside the engine's input dispatch, and Frames or Seconds steps the engine so that
 * delayed effects can happen.
 */
#pragma once
// A fixture that plays the real stage scenes: a fresh engine, services, registry and class-level state,
// then helpers to reach lands and dice and to touch them as a player would.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/AttackGageDisplay.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/ControllerManager.h"
#include "core/Dice.h"
#include "core/DiceController.h"
#include "core/LevelController.h"
#include "core/ResetDiceController.h"
#include "core/TextNumber.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "progress/LevelLoader.h"
#include "scenes/Scenes.h"
#include "shops/NoDiceNoCoinController.h"
#include "shops/PauseController.h"
#include "shops/PopupController.h"
#include "special/SpeicalBlockController.h"

class StageTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        engine::Engine::Reset();
        engine::Services::InstallDefaults();
        auto& scenes = engine::SceneManager::Get();
        scenes.ClearRegistry();
        // The start and map scenes get builders that make nothing, so their names can be looked up
        // while no map object gets into a stage test.
        scenes.Register("Start Screen", [] {});
        scenes.Register("Map System", [] {});
        scenes.Register("Level", BuildLevel);
        scenes.Register("Tutorial", BuildTutorial);
        // A fixed seed gives each test the same random sequence, whatever ran before it.
        engine::Random::Seed(1);
    }

    static engine::PreferenceStore& Prefs() { return engine::Services::Preferences(); }
    static engine::SaveStore& Saves() { return engine::Services::Saves(); }

    // Loads the scene as the game does after "currentLevelNumber" was written, and runs its start steps.
    static void LoadStage(int level, std::string_view scene = "Level") {
        // Written before the load, so that scene code reading the level while it is built or
        // started sees this one.
        Prefs().SetInt("currentLevelNumber", level);
        auto& scenes = engine::SceneManager::Get();
        scenes.LoadNow(scenes.IndexOf(scene));
        engine::Engine::RunStarts();
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(FRAME);
    }
    // Rounds a partial frame up: 0.51 s is 30.6 frames, and 30.6 + 0.999 truncates to 31, while
    // 0.5 s stays at 30.
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.999f)); }

    static Block* Land(int column, int row) {
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true))
            if (land->posX == column && land->posY == row) return land;
        // Defence, Castle's users and PressLand dereference the result unchecked, so their column
        // and row must exist on the loaded board.
        return nullptr;
    }
    static int Defence(int column, int row) { return TextNumber::Parse(Land(column, row)->GetBlockValue()); }
    static Block* Castle() { return Land(BlockController::boardWidth, BlockController::boardWidth); }
    // Reads the last trigger sent to the castle's background animator, which is the state the game
    // asked for.
    static std::string CastleState() {
        return Castle()->uiAnimator.backgroundImageAnimator.Get()->LastTrigger();
    }

    static Dice* Die(int n) {
        // The search includes inactive objects, so a die whose object is switched off is still
        // found. A number with no such object gives null.
        engine::GameObject* object = engine::World::Get().FindIncludingInactive("Dice (" + std::to_string(n) + ")");
        return object ? object->GetComponent<Dice>() : nullptr;
    }
    static std::vector<std::string> DiceNumbers() {
        std::vector<std::string> numbers;
        for (int n = 1; n <= 6; ++n) numbers.push_back(Die(n)->diceText.Get()->text);
        return numbers;
    }
    // Puts these numbers on the dice, from "Dice (1)" on.
    static void SetDice(std::initializer_list<int> numbers) {
        // A list shorter than six leaves the later dice as they were. This changes the text and
        // nothing else, so a total already computed from selected dice does not follow by itself.
        int n = 1;
        for (int number : numbers) Die(n++)->diceText.Get()->text = std::to_string(number);
    }

    static BlockController* Board() { return engine::World::Get().FindObjectOfType<BlockController>(); }
    static ResetDiceController* Money() { return engine::World::Get().FindObjectOfType<ResetDiceController>(); }
    static AttackGageDisplay* Gage() { return engine::World::Get().FindObjectOfType<AttackGageDisplay>(); }
    static NoDiceNoCoinController* NoDiceScreen() {
        return engine::World::Get().FindObjectOfType<NoDiceNoCoinController>(true);
    }
    static int Gold() { return Money()->GetCurrentMoney(); }
    static int Turns() { return Money()->GetTurnCount(); }
    static int UsedDice() { return Money()->GetDestroyedDiceCount(); }

    // A touch on a die's or a land's button, as the front-end delivers it.
    static bool Press(engine::GameObject* object) {
        // The button may sit on the object or on a child. The result is false when there is no
        // button or when the button refuses the press.
        auto* button = object->GetComponentInChildren<engine::Button>(true);
        bool pressed = false;
        engine::Engine::DispatchInput([&] { pressed = button && button->Press(); });
        return pressed;
    }
    // The result of the press is dropped here and in PressLand, so a test that depends on the
    // touch must check its effect.
    static void SelectDie(int n) { Press(Die(n)->gameObject); }
    static void PressLand(int column, int row) { Press(Land(column, row)->gameObject); }
    // Selects the dice and spends them on the land, then lets the frame that follows an attack run.
    static void Attack(std::initializer_list<int> dice, int column, int row) {
        // The dice must be selected before the land is touched, because the touch on the land
        // spends the current selection.
        for (int n : dice) SelectDie(n);
        PressLand(column, row);
        Frames(1);
    }

    // Matches text logged at any time since the log was last cleared, so a test that repeats an
    // event has to clear the lines in between.
    static bool EventLogged(std::string_view text) { return engine::Services::Analytics().Contains(text); }
};
