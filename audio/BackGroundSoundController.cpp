/*
 * Switches between two looping audio sources chosen by name, so that starting one stops the other.
 * The single instance is claimed in Awake and cleared by ResetStatics, which registers itself
 * during static initialisation.
 */
#include "audio/BackGroundSoundController.h"

#include "audio/SoundPlayer.h"
#include "audio/SoundSettings.h"
#include "engine/core/StaticState.h"

using Bgm = BackGroundSoundController::BGM_NAME;

void BackGroundSoundController::Awake() { sound_player::ClaimInstance(this, instance); }

void BackGroundSoundController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(mainBackGroundAudioSource);
    map.Remap(gameBackGroundAudioSource);
}

engine::AudioSource* BackGroundSoundController::SourceOf(std::string_view soundName) const {
    if (soundName == Bgm::MAIN_BGM) return mainBackGroundAudioSource.Get();
    if (soundName == Bgm::GAME_BGM) return gameBackGroundAudioSource.Get();
    return nullptr;
}

engine::AudioSource* BackGroundSoundController::OtherThan(std::string_view soundName) const {
    // Any name but MAIN_BGM yields the menu source, so callers must rule out unknown names first.
    return SourceOf(soundName == Bgm::MAIN_BGM ? Bgm::GAME_BGM : Bgm::MAIN_BGM);
}

void BackGroundSoundController::StartPlay(std::string_view soundName) {
    if (!SoundSettings::IsMusicOn()) return;
    // Without this test an unknown name would stop the menu music and start nothing, because
    // OtherThan returns the menu source for it.
    if (soundName != Bgm::MAIN_BGM && soundName != Bgm::GAME_BGM) return;
    if (engine::AudioSource* other = OtherThan(soundName); other && other->IsPlaying()) other->Stop();
    if (engine::AudioSource* source = SourceOf(soundName); source && !source->IsPlaying()) source->Play();
}

void BackGroundSoundController::StopPlay(std::string_view soundName) {
    if (engine::AudioSource* source = SourceOf(soundName); source && source->IsPlaying()) source->Stop();
}

[[maybe_unused]] static const bool backGroundSoundStaticsRegistered =
    engine::StaticState::Register(&BackGroundSoundController::ResetStatics);

void BackGroundSoundController::ResetStatics() { instance.Reset(); }
