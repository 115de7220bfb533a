#pragma once
// The tutorial scene played as a player would: the intro's start button, the advance key, dice and lands.
#include <string>

#include "engine/core/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/core/StageTestKit.h"
#include "tutorial/NewTutorialController.h"
#include "tutorial/TutorialDialogueController.h"

class TutorialTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage(1, "Tutorial");
    }

    static int Turn() { return TutorialDialogueController::dialogueTurn; }
    static engine::GameObject* Named(const std::string& name) {
        return engine::World::Get().FindIncludingInactive(name);
    }
    static NewTutorialController* Script() {
        return engine::World::Get().FindObjectOfType<NewTutorialController>(true);
    }
    static float Alpha(const std::string& name) {
        engine::GameObject* o = Named(name);
        return o ? engine::CanvasGroup::EffectiveAlpha(o) : -1;
    }

    // The intro's start button, then the frames in which the main box opens.
    static void Start() {
        Press(Named("Intro Start Button"));
        Frames(2);
    }
    // The box on screen reads its line out; the advance key then reads it away and the next turn is set up.
    static void Advance() {
        int before = Turn();
        for (int i = 0; i < 600 && Reading(); ++i) Frames(1);
        engine::Input::KeyDown("RETURN");
        Frames(1);
        engine::Input::KeyUp("RETURN");
        for (int i = 0; i < 120 && Turn() == before; ++i) Frames(1);
        Frames(2);
    }
    // Advances until the turn is reached; the turns that ask for an action are played as asked.
    static void PlayTo(int turn) {
        while (Turn() < turn) {
            switch (Turn()) {
                case 7:
                    Attack({1}, 1, 1);
                    break;
                case 11:
                    Attack({2, 3}, 1, 1);
                    break;
                case 15:
                    Attack({4, 5, 6}, 1, 2);
                    break;
                case 19:
                    Press(Named("Money Area"));
                    break;
                default:
                    Advance();
                    continue;
            }
            Frames(60);
        }
    }

    // A box on screen still reads its line out.
    static bool Reading() {
        for (auto* box : engine::World::Get().FindObjectsOfType<TutorialDialogueController>())
            if (engine::RichText* text = box->textMesh.Get(); text && text->IsReading()) return true;
        return false;
    }
};
