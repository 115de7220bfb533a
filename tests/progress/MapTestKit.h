/*
 * Puts saved stage progress into the preferences, opens the map scene and reads back what the
 * flags, pages and scroll show. The readers keep no pointers: each call looks its object up again
 * by name or type, so they still work after a scene is opened anew. Most of them use the result
 * unchecked, so the map must be open and the stage's flag must exist before they are called.
 */
#pragma once
// The stage map as built, with the saved progress a test gives it: its flags, pages and scroll.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/services/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/MapController.h"
#include "progress/StartController.h"
#include "tests/economy/EconomyTestKit.h"

class MapTest : public EconomyTest {
protected:
    // Stages 1 to n cleared, each with stars(stage) stars.
    template <class Stars>
    static void ClearStages(int n, Stars stars) {
        // Keys above n stay as they were, so a smaller n does not take back stages that were
        // cleared earlier.
        for (int stage = 1; stage <= n; ++stage) {
            Prefs().SetInt("Level " + std::to_string(stage), 1);
            Prefs().SetInt("LevelStar " + std::to_string(stage), stars(stage));
        }
    }
    static void ClearStages(int n) {
        // Stage 1 gets 2 stars, stage 2 gets 3 and stage 3 gets 1, so no cleared stage is left
        // with 0.
        ClearStages(n, [](int stage) { return 1 + stage % 3; });
    }
    static void OpenMap() { Open("Map System"); }
    // A new run of the app over the same stores (the scenes of the last one are gone, and saved what they save).
    static void FreshRun() {
        // A test that wants threaded timers has to choose that mode after this call, because
        // manual mode is set here.
        engine::Engine::Reset();
        engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::MANUAL);
        AddPlatformFrameHook();
    }

    static MapController* Map() { return engine::World::Get().FindObjectOfType<MapController>(); }
    static StartController* StartScreen() { return engine::World::Get().FindObjectOfType<StartController>(true); }
    static engine::GameObject* Flag(int stage) { return engine::World::Get().Find("Level " + std::to_string(stage)); }
    static engine::GameObject* Part(int stage, int child) {
        // Children go by position: 0 the number, 1 the stars, 2 the next marker, 3 the heart
        // marker. A new child put before these would shift every reader below.
        engine::Transform* t = Flag(stage)->transform.GetChild(child);
        return t ? t->gameObject : nullptr;
    }
    static engine::Text* Number(int stage) { return Part(stage, 0)->GetComponent<engine::Text>(); }
    static float StarsAlpha(int stage) { return Part(stage, 1)->GetComponent<engine::CanvasGroup>()->alpha; }
    static bool NextMarker(int stage) { return Part(stage, 2)->ActiveSelf(); }
    static bool HeartMarker(int stage) { return Part(stage, 3)->ActiveSelf(); }
    static bool Enabled(int stage) { return Flag(stage)->GetComponent<engine::Button>()->interactable; }
    static std::string FlagPicture(int stage) { return Flag(stage)->GetComponent<engine::Image>()->sprite; }
    // The star counts from 0 here, while stages count from 1.
    static std::string StarPicture(int stage, int star) {
        return Part(stage, 1)->transform.GetChild(star)->gameObject->GetComponent<engine::Image>()->sprite;
    }
    // The page object a flag stands on.
    static std::string PageOf(int stage) { return Flag(stage)->transform.Parent()->gameObject->name; }

    static engine::GameObject* Content() { return Map()->scrollRect.Get()->content.Get(); }
    static float ContentX() { return Content()->transform.Position().x; }
    static float P() { return Map()->leftPaddingAbsolutePositionX; }
    static float W() { return Map()->PageWidth(); }
    static int Cycled() { return Prefs().GetInt("LevelCycled", 0); }

    static int LogLinesWith(std::string_view text) {
        // Counts lines, not hits: a line that holds the text twice adds 1.
        int n = 0;
        for (const std::string& line : engine::Log::Lines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
};
