#pragma once
// Plays one of the two music loops: the menu music or the stage music.
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

class BackGroundSoundController : public engine::Behaviour {
    ENGINE_COMPONENT(BackGroundSoundController)
public:
    struct BGM_NAME {
        static constexpr std::string_view MAIN_BGM = "mainBGM";
        static constexpr std::string_view GAME_BGM = "gameBGM";
    };

    // The one living music player.
    static inline engine::Ref<BackGroundSoundController> instance;
    static void ResetStatics(); // a fresh run

    // Set by the scene; the sources loop by their own setting.
    engine::Ref<engine::AudioSource> mainBackGroundAudioSource;
    engine::Ref<engine::AudioSource> gameBackGroundAudioSource;

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Starts the named music unless it already plays (so it never restarts), stopping the other;
    // nothing while music is switched off.
    void StartPlay(std::string_view soundName);
    // Stops the named music whatever the setting says.
    void StopPlay(std::string_view soundName);

private:
    [[nodiscard]] engine::AudioSource* SourceOf(std::string_view soundName) const;
    [[nodiscard]] engine::AudioSource* OtherThan(std::string_view soundName) const;
};
