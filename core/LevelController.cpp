/*
 * Plays the stage banner when a stage opens and runs the closing steps when it is won or lost.
 * Start finds the banner objects by name, hides both end labels and starts the tween. WinLastBlock
 * hands over to a coroutine that waits before it shows the result, while HandleLoseCondition logs
 * the failure and shows its label at once. The level number is asked from StageLinks when needed
 * and is not stored here.
 */
#include "core/LevelController.h"

#include "core/Constants.h"
#include "core/StageLinks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace {

using Name = Constants::GAME_OBJECT_NAME;
using Event = Constants::ANALYTICS_EVENT;

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

engine::Analytics::Params LevelParams(int level) {
    return {{std::string(Event::LEVEL_PARAM), std::to_string(level)}};
}

}  // namespace

void LevelController::Start() {
    engine::World& world = engine::World::Get();
    // A name that is not found leaves the field alone, so a reference assigned beforehand
    // survives.
    if (engine::GameObject* intro = world.FindIncludingInactive(Name::STAGE_INTRO)) stageIntro = intro->Handle();
    if (engine::GameObject* number = world.FindIncludingInactive(Name::STAGE_NUMBER)) stageTextObject = number->Handle();
    Show(winLabel, false);
    Show(loseLabel, false);
    if (stageIntro) AnimateStageIntro();
}

int LevelController::LevelNumber() const { return StageLinks::CurrentLevelNumber(); }

void LevelController::AnimateStageIntro() {
    engine::GameObject* banner = stageIntro.Get();
    if (!banner) return;
    if (engine::GameObject* number = stageTextObject.Get())
        if (auto* text = number->GetComponentInChildren<engine::Text>(true)) text->text = "Stage " + std::to_string(LevelNumber());
    if (engine::SceneManager::Get().ActiveSceneName() == Constants::SCENE_NAME::TUTORIAL) banner->SetActive(false);

    // Appended steps run one after another: 0.5 s of rest, 0.2 s growing to 1.15, then 0.25 s
    // shrinking to 0.4, which makes 0.95 s in total.
    engine::Sequence intro = engine::Tweens::NewSequence(banner->Id());
    intro.AppendInterval(0.5f);
    intro.Append(engine::Tweens::Scale(banner->transform, 1.15f, 0.2f));
    intro.Append(engine::Tweens::Scale(banner->transform, 0.4f, 0.25f));
    // Join starts together with the last appended step, so this line must directly follow the
    // shrink for both to run at once.
    if (auto* group = banner->GetComponent<engine::CanvasGroup>()) intro.Join(engine::Tweens::Fade(*group, 0, 0.25f));
}

void LevelController::WinLastBlock() { StartCoroutine(WinRoutine()); }

engine::Routine LevelController::WinRoutine() {
    // WinLastBlock has already returned to its caller when the steps below run.
    co_await engine::Wait(waitToSecond);
    StageLinks::UpdateBackgroundImage();
    StageLinks::UpdateBlocksNumberColor();
    Show(winLabel, true);
    StageLinks::StopMusic("gameBGM");
    StageLinks::PlaySound("finishOneRound");
    StageLinks::UpdateStarsStatisticDisplay();
    // Read once, so the checks below agree on the level. If the map count were 10, levels 10 and
    // 20 would set the flag and 11 would not; the count divides the level, so it must not be 0.
    int level = LevelNumber();
    // stage 0 is no stage: only real page ends move the map on
    if (level > 0 && level % StageLinks::RestrictedMapCount() == 0)
        engine::Services::Preferences().SetInt(Constants::PREFERENCE_KEY::LEVEL_CYCLED, 1);
    // Level 0 counts here as well as level 1.
    if (level <= 1) engine::Services::Analytics().Log(Event::TUTORIAL_COMPLETE, LevelParams(level));
}

void LevelController::HandleLoseCondition() {
    engine::Services::Analytics().Log(Event::LEVEL_FAIL, LevelParams(LevelNumber()));
    Show(loseLabel, true);
}
