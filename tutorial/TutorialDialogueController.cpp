/*
 * Turns key presses and touches into dialogue turns. A press hurries the page being read out,
 * moves on to the next page or, after the last one, starts the unreading. When that completes, the
 * bound event leads to Apply, which shows the next line, raises the shared dialogueTurn and flags
 * the script through dialogueUpdated. Without BindTextEvents this loop stops at the unreading.
 */
#include "tutorial/TutorialDialogueController.h"

#include "engine/core/Input.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "tutorial/NewTutorialController.h"

namespace {

void LogTurn() { engine::Log::Debug(std::to_string(TutorialDialogueController::dialogueTurn) + ":dialogueTurn"); }

} // namespace

void TutorialDialogueController::Start() {
    if (!newTutorialController)
        newTutorialController = engine::RefOf(engine::World::Get().FindObjectOfType<NewTutorialController>(true));
    Apply();
}

void TutorialDialogueController::BindTextEvents() {
    engine::RichText* text = textMesh.Get();
    if (!text) return;
    // The handle is resolved at each firing, so an event whose box no longer resolves does
    // nothing.
    engine::Ref<TutorialDialogueController> self = engine::RefOf(this);
    text->onDrawingCompleted = [self] {
        if (auto* box = self.Get()) box->CompletedDrawing();
    };
    text->onUnreadingCompleted = [self] {
        if (auto* box = self.Get()) box->CompletedUnreading();
    };
}

// With two lines, the first two calls show lines[0] and lines[1]; a third leaves the text alone
// but still raises dialogueTurn, so the script can be driven past the last line.
void TutorialDialogueController::Apply() {
    if (currentLine < static_cast<int>(lines.size())) {
        const std::string& line = lines[static_cast<size_t>(currentLine)];
        // an empty line leaves what is shown and still counts as an advance
        if (!line.empty())
            if (engine::RichText* text = textMesh.Get()) text->SetText(line);
        ++currentLine;
    }
    ++dialogueTurn;
    if (NewTutorialController* script = newTutorialController.Get()) script->dialogueUpdated = true;
    LogTurn();
}

void TutorialDialogueController::CompletedUnreading() {
    engine::Log::Debug("I completed unreading!! Bye!");
    Apply();
}

void TutorialDialogueController::InitTextLines() {
    LogTurn();
    if (lines.size() < 2) {
        engine::Log::Warn("tutorial: a dialogue box with fewer than two lines was given its first two");
        lines.resize(2);
    }
    // The turn at the time of the call decides: 0 gives the intro pair, and 1 or more, so any call
    // after an Apply, gives the castle and dice lines. Entries from the third on are kept.
    lines[0] = dialogueTurn == 0 ? INTRO_LINE : CASTLE_LINE;
    lines[1] = dialogueTurn == 0 ? INTRO_LINE_WHITE : DICE_LINE;
}

void TutorialDialogueController::Update() {
    engine::RichText* text = textMesh.Get();
    if (!text) return;
    if (isClickable && engine::Input::GetKeyDown(advanceKey)) AdvancePressed();
    // letting go always ends the hurry, also of a key that went down before the box stopped listening
    if (engine::Input::GetKeyUp(advanceKey)) text->SetSpeedReading(false);
    // If the key is also held, the hurry stays on until its release.
    if (touchHurried_ && !text->IsReading()) {
        touchHurried_ = false;
        if (!engine::Input::GetKey(advanceKey)) text->SetSpeedReading(false);
    }
}

void TutorialDialogueController::OnAdvanceTouched() {
    if (!isClickable || !gameObject->ActiveInHierarchy()) return;
    AdvancePressed();
    if (engine::RichText* text = textMesh.Get(); text && text->IsReading()) touchHurried_ = true;
}

void TutorialDialogueController::AdvancePressed() {
    engine::RichText* text = textMesh.Get();
    if (!text) return;
    if (text->IsReading()) text->SetSpeedReading(true);
    // A press during unreading is dropped, so it cannot start the unreading again.
    if (text->IsReading() || text->IsUnreading()) return;
    if (text->ContinueToNextPage())
        engine::Log::Debug("CONTINUING NOW");
    else
        text->StartUnreading();
}

[[maybe_unused]] static const bool dialogueStaticsRegistered =
    engine::StaticState::Register(&TutorialDialogueController::ResetStatics);

// Only the shared statics go back; each box keeps its own currentLine.
void TutorialDialogueController::ResetStatics() {
    dialogueTurn = 0;
    isClickable = true;
}
