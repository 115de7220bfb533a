/*
 * Runs the two sound switches of the interface. A click flips the setting in SoundSettings, music
 * is started or stopped to match, and the button's icon and label are redrawn from the stored
 * setting. Awake keeps one living controller, and Start draws both switches before it connects the
 * buttons.
 */
#include "audio/MusicController.h"

#include "audio/BackGroundSoundController.h"
#include "audio/SoundSettings.h"
#include "core/Constants.h"
#include "core/ControllerManager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

using Bgm = BackGroundSoundController::BGM_NAME;

void MusicController::Awake() {
    MusicController* living = instance.Get();
    if (living && living != this) {
        // A second controller removes its whole game object, not just itself, and the first stays
        // the instance.
        engine::World::Get().Destroy(gameObject);
        return;
    }
    instance = SelfRef(this);
}

void MusicController::Start() {
    // The registry is filled on demand, so this Start doesn't depend on another object having
    // filled it earlier.
    if (!ControllerManager::levelLoader) ControllerManager::FillRegistry();
    levelLoader = ControllerManager::levelLoader;
    SetMusicUI();
    SetEffectUI();
    // The listeners hold a handle instead of this: a button may outlive the controller, and a
    // click then does nothing.
    engine::Ref<MusicController> self = SelfRef(this);
    if (engine::Button* button = controlEffectSoundButton.Get())
        button->AddListener([self] {
            if (MusicController* c = self.Get()) c->OnClickChangeEffect();
        });
    if (engine::Button* button = controlBGMMusicButton.Get())
        button->AddListener([self] {
            if (MusicController* c = self.Get()) c->OnClickChangeMusic();
        });
}

// levelLoader is left out because Start takes it from ControllerManager.
void MusicController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(controlBGMMusicButton);
    map.Remap(controlEffectSoundButton);
    map.Remap(musicText);
    map.Remap(effectText);
}

void MusicController::DrawSwitch(engine::Button* button, const std::string& icon, engine::Text* label,
                                 std::string_view text) {
    // Button, image and label are each optional; a missing one is skipped and the rest still
    // drawn.
    if (button)
        if (auto* image = button->gameObject->GetComponent<engine::Image>()) image->sprite = icon;
    if (label) label->text = std::string(text);
}

void MusicController::SetMusicUI() {
    bool on = SoundSettings::IsMusicOn();
    DrawSwitch(controlBGMMusicButton.Get(), on ? playingMusicIcon : stoppingMusicIcon, musicText.Get(),
               on ? MUSIC_ON_TEXT : MUSIC_OFF_TEXT);
}

void MusicController::SetEffectUI() {
    bool on = SoundSettings::IsEffectOn();
    DrawSwitch(controlEffectSoundButton.Get(), on ? playingSoundIcon : stoppingSoundIcon, effectText.Get(),
               on ? EFFECT_ON_TEXT : EFFECT_OFF_TEXT);
}

void MusicController::OnClickChangeMusic() {
    // The setting must flip before StartPlay, which returns at once while music is off. StopPlay
    // doesn't look at the setting, so it works after the flip as well.
    bool on = SoundSettings::ToggleMusic();
    if (BackGroundSoundController* music = BackGroundSoundController::instance.Get()) {
        if (on)
            music->StartPlay(GetBGMName());
        else
            music->StopPlay(GetBGMName());
    }
    // Outside the test above, so the switch is redrawn even when no music player exists.
    SetMusicUI();
}

// Effects already playing are left to end by themselves.
void MusicController::OnClickChangeEffect() {
    SoundSettings::ToggleEffect();
    SetEffectUI();
}

// Picks the track by the active scene: LEVEL and TUTORIAL give "gameBGM", any other scene
// "mainBGM". Switching music on in a stage therefore starts the stage track, whichever played
// before.
std::string MusicController::GetBGMName() const {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    bool stage =
        scenes.IsActiveScene(Constants::SCENE_NAME::LEVEL) || scenes.IsActiveScene(Constants::SCENE_NAME::TUTORIAL);
    return std::string(stage ? Bgm::GAME_BGM : Bgm::MAIN_BGM);
}

[[maybe_unused]] static const bool musicControllerStaticsRegistered =
    engine::StaticState::Register(&MusicController::ResetStatics);

void MusicController::ResetStatics() { instance.Reset(); }
